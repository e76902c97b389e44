文档
源/甲.tk
源/缺.tk
-o
{dir}/页.html
