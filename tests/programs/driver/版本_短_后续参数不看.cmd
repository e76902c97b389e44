-v
a.tk
b.tk
--lint-ignore=
