--目标
linux/arm64
源/你好.tk
-o
{dir}/你好
