a.tk
文档
