--符号
源/你好.tk
--目标
windows
