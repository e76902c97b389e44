文档
源/甲.tk
--布局
移动
源/乙.tk
-o
/dev/null
