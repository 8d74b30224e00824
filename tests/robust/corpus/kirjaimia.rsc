abc
kaksi
1
x

@@
-
+
0x
