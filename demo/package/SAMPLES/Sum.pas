{ Сумма двух целых чисел, введённых с клавиатуры }
program Sum;
var
  a, b: integer;
begin
  write('Введите два целых числа: ');
  readln(a, b);
  writeln('Сумма: ', a + b);
end.
