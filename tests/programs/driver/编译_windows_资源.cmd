--target
windows
--icon
源/无此图标.ico
源/你好.tk
-o
{dir}/你好
