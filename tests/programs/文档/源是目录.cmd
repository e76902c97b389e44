文档
源
-o
{dir}/页.html
