// The USING picture formatter for numbers.
#include "fgl/fgl_using.h"

#include "fgl/fgl_date.h"

#include <algorithm>
#include <vector>

namespace {
bool is_digit_char(char c) { return c == '#' || c == '&' || c == '*' || c == '<'; }
bool is_float_char(char c) { return c == '-' || c == '+' || c == '(' || c == '$'; }

// Fill of a digit position that has no significant digit.
char fill_of(char c) {
    switch (c) {
    case '&': return '0';
    case '*': return '*';
    default: return ' ';
    }
}

char sign_char(char c, bool negative) {
    switch (c) {
    case '-': return negative ? '-' : ' ';
    case '+': return negative ? '-' : '+';
    case '(': return negative ? '(' : ' ';
    case ')': return negative ? ')' : ' ';
    default: return c;  // '$'
    }
}

fgl_text format(const fgl_decimal& value, std::string_view pic) {
    if (value.null) return fgl_text(std::string(pic.size(), ' '));
    std::size_t point = pic.find('.');
    std::string_view left = pic.substr(0, point);
    std::string_view right =
        point == std::string_view::npos ? std::string_view() : pic.substr(point + 1);

    int frac_slots = 0;
    for (char c : right)
        if (is_digit_char(c)) ++frac_slots;

    // The digits of |value| rounded to the picture's decimals.
    fgl_decimal r = dec_round(value, frac_slots);
    bool negative = r.coef < 0;
    std::string digits = dec_to_text(r);
    if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
    std::string int_digits = digits.substr(0, digits.find('.'));
    std::string frac_digits =
        digits.find('.') == std::string::npos ? "" : digits.substr(digits.find('.') + 1);
    if (int_digits == "0") int_digits.clear();  // a zero integer part has no significant digit

    // Floating characters: one that occurs twice or more on the left holds digits.
    auto floating = [&](char c) {
        return is_float_char(c) && std::count(left.begin(), left.end(), c) >= 2;
    };

    std::string out(left.size(), ' ');
    std::vector<bool> drop(left.size(), false);  // '<' positions left of the number
    std::vector<bool> printed(left.size(), false);
    int next = static_cast<int>(int_digits.size()) - 1;  // next digit to place, right to left
    int float_symbol_at = -1;                            // where a floating sign/$ goes
    char float_symbol = 0;
    for (int i = static_cast<int>(left.size()) - 1; i >= 0; --i) {
        char c = left[i];
        if (is_digit_char(c) || floating(c)) {
            if (next >= 0) {
                out[i] = int_digits[next--];
                printed[i] = true;
            } else if (floating(c)) {
                if (float_symbol_at < 0) {
                    float_symbol_at = i;
                    float_symbol = c;
                }
                out[i] = ' ';
            } else {
                out[i] = fill_of(c);
                printed[i] = c == '&';
                drop[i] = c == '<';
            }
        } else if (c == ',') {
            out[i] = ',';  // settled below, once the digits left of it are known
        } else if (c == '-' || c == '+' || c == '(' || c == ')') {
            out[i] = sign_char(c, negative);
        } else {
            out[i] = c;
        }
    }
    if (next >= 0) return fgl_text(std::string(pic.size(), '*'));  // more digits than places
    if (float_symbol_at >= 0) {
        char s = sign_char(float_symbol, negative);
        out[float_symbol_at] = s;
    } else {
        // A floating run completely filled with digits leaves no room for a needed sign.
        for (char c : {'-', '+', '(', '$'})
            if (floating(c) && (negative || c == '+' || c == '$'))
                return fgl_text(std::string(pic.size(), '*'));
    }
    // A comma shows only right of a printed digit; otherwise it takes the fill of the digit
    // position next to it.
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != ',') continue;
        bool digit_left = false;
        for (std::size_t j = 0; j < i; ++j) digit_left = digit_left || printed[j];
        if (digit_left) continue;
        char neighbour = ' ';
        for (std::size_t j = i; j-- > 0;)
            if (is_digit_char(left[j])) {
                neighbour = left[j];
                break;
            }
        if (neighbour == ' ')
            for (std::size_t j = i + 1; j < left.size(); ++j)
                if (is_digit_char(left[j])) {
                    neighbour = left[j];
                    break;
                }
        out[i] = fill_of(neighbour);
        drop[i] = neighbour == '<';
    }

    std::string result;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (!drop[i]) result.push_back(out[i]);
    if (point != std::string_view::npos) {
        result.push_back('.');
        std::size_t f = 0;
        for (char c : right) {
            if (is_digit_char(c))
                result.push_back(f < frac_digits.size() ? frac_digits[f++] : '0');
            else if (c == '-' || c == '+' || c == '(' || c == ')')
                result.push_back(sign_char(c, negative));
            else
                result.push_back(c);
        }
    }
    return fgl_text(std::move(result));
}
}  // namespace

fgl_text fgl_using(int32_t value, std::string_view picture) {
    if (value == fgl_null_integer) return fgl_text(std::string(picture.size(), ' '));
    return format(fgl_decimal::from_int(value), picture);
}

fgl_text fgl_using(int16_t value, std::string_view picture) {
    if (value == fgl_null_smallint) return fgl_text(std::string(picture.size(), ' '));
    return format(fgl_decimal::from_int(value), picture);
}

fgl_text fgl_using(const fgl_decimal& value, std::string_view picture) {
    return format(value, picture);
}

fgl_text fgl_using(fgl_date value, std::string_view picture) {
    if (value.is_null()) return fgl_text(std::string(picture.size(), ' '));
    return fgl_text(date_to_text(value, picture));
}
