源/你好.tk
-o
{dir}/你好
