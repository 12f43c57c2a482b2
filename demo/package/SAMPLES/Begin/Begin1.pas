{ Задание Begin1: дана сторона квадрата a. Найти его периметр P = 4*a }
program Begin1;
var
  a, p: real;
begin
  write('a = ');
  readln(a);
  p := 4 * a;
  writeln('P = ', p:0:2);
end.
