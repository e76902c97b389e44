--严格检查
--忽略检查
unused-variable,unused-import,unreachable
源/警告.tk
-o
{dir}/警告
