{ Факториал числа: цикл for }
program Factorial;
var
  n, i: integer;
  f: longint;
begin
  write('N = ');
  readln(n);
  f := 1;
  for i := 2 to n do
    f := f * i;
  writeln(n, '! = ', f);
end.
