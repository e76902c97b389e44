--lint
--lint-ignore
unreachable
--lint-ignore=unreachable,unused-import
源/警告.tk
-o
{dir}/警告
