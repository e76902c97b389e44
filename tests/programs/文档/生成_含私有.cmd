--doc
源/甲.tk
源/甲.tk
--含私有
-o
/dev/null
