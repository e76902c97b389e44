--lint-error
--target
aarch64-linux-gnu
源/警告.tk
-o
{dir}/警告
