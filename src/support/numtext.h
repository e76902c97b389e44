// Floats as the runtime writes and reads them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The shortest of 15, 16 or 17 significant digits that reads back as the
// same value, in %g style; "nan", "inf", "-inf", "0" and "-0" for the
// special values.
std::string 浮点转串(double 值);

// An optional "-", digits with an optional fraction (at least one digit),
// an optional exponent and trailing blanks or tabs; nothing for any other
// text ("nan" and "inf" included).
std::optional<double> 串转浮点(std::string_view 文本);
