a.tk
b.tk
--version
