--lint
源/警告.tk
-o
{dir}/警告
