文档
--布局
desktop
源/甲.tk
