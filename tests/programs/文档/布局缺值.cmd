文档
源/甲.tk
--layout
