--target
windows
--icon
{dir}/图标.ico
源/你好.tk
-o
{dir}/你好
