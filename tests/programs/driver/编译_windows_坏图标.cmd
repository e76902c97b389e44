--target
windows
--图标
源/不是图标.ico
源/你好.tk
-o
{dir}/你好
