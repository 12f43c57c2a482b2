{ Задание Begin2: дана сторона квадрата a. Найти его площадь S = a^2 }
program Begin2;
var
  a, s: real;
begin
  write('a = ');
  readln(a);
  s := sqr(a);
  writeln('S = ', s:0:2);
end.
