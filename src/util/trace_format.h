// Compile-time support for the trace macros: checked format strings and function names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace cvdmft::trace_detail {

// What a value looks like to the Windows runtime's printf. The compiler's own format check is of no use
// here: it refuses "%d" for a DWORD and "%08X" for an HRESULT, and does not look at wide formats.
enum class Argument { Int32, Int64, Real, NarrowText, WideText, Pointer, Unprintable };

template <typename T>
consteval Argument ArgumentOf() {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return sizeof(T) == 8 ? Argument::Int64 : Argument::Int32;
    } else if constexpr (std::is_floating_point_v<T>) {
        return Argument::Real;
    } else if constexpr (std::is_pointer_v<T>) {
        using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
        return std::is_same_v<Target, char>      ? Argument::NarrowText
               : std::is_same_v<Target, wchar_t> ? Argument::WideText
                                                 : Argument::Pointer;
    } else {
        return Argument::Unprintable;
    }
}

// Reads the conversion that follows a '%' and moves `p` to its last character.
template <typename Char>
consteval Argument ReadConversion(const Char*& p) {
    constexpr bool wideFormat = std::is_same_v<Char, wchar_t>;
    while (*p == '#' || *p == '-' || *p == '+' || *p == ' ' || *p == '.' || (*p >= '0' && *p <= '9')) {
        ++p;
    }
    const int longPrefix = p[0] == 'I' && p[1] == '6' && p[2] == '4' ? 3 : p[0] == 'l' && p[1] == 'l' ? 2 : 0;
    p += longPrefix;
    const Char width = *p == 'h' || *p == 'l' || *p == 'w' ? *p++ : Char{};
    switch (*p) {
    case 'c':
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        return longPrefix != 0 ? Argument::Int64 : Argument::Int32;
    case 'e':
    case 'f':
    case 'g':
        return Argument::Real;
    case 'p':
        return Argument::Pointer;
    case 's':
    case 'S':
        return (width != 0 ? width != 'h' : wideFormat == (*p == 's')) ? Argument::WideText : Argument::NarrowText;
    default:
        return Argument::Unprintable;
    }
}

// Never defined: reaching it at compile time is what makes a mismatch an error.
void TraceArgumentsDoNotMatchTheFormat();

template <typename Char, typename... Args>
struct CheckedFormat {
    consteval CheckedFormat(const Char* format) : text(format) {
        constexpr std::array<Argument, sizeof...(Args)> given{ArgumentOf<Args>()...};
        size_t used = 0;
        for (const Char* p = format; *p != 0; ++p) {
            if (*p == '%' && *++p != '%' && (used == given.size() || given[used++] != ReadConversion(p))) {
                TraceArgumentsDoNotMatchTheFormat();
            }
        }
        if (used != given.size()) {
            TraceArgumentsDoNotMatchTheFormat();
        }
    }

    const Char* text;
};

// "Class::Method" out of the compiler's full signature of a function.
class FunctionName {
public:
    explicit FunctionName(std::string_view signature) {
        const size_t anonymous = signature.find(kAnonymous);
        if (anonymous < signature.find('(')) {
            signature.remove_prefix(anonymous + kAnonymous.size());
        }
        signature = signature.substr(0, signature.find('('));
        signature.remove_prefix(signature.rfind(' ') + 1);
        for (const std::string_view scope : {"cvdmft::", "blur::"}) {
            if (signature.starts_with(scope)) {
                signature.remove_prefix(scope.size());
            }
        }
        signature.copy(m_text.data(), m_text.size() - 1);
    }

    const char* c_str() const { return m_text.data(); }

private:
    static constexpr std::string_view kAnonymous = "{anonymous}::";

    std::array<char, 96> m_text{};
};

}  // namespace cvdmft::trace_detail
