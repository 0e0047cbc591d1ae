/*
 * Checks a typed identity number and turns the result into a string-table key. Check() tests
 * length, then digits, then the last character, and only then compares that character with the
 * computed one, so the first failing test decides the verdict. Verification() runs it on Input and
 * stores the results in the fields.
 */
#include "publisher/IdCard.h"

#include <array>
#include <cassert>

#include "engine/Log.h"

namespace {

constexpr std::size_t kLength = 18;
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr std::array<char, 11> kCheckCharacters = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Code points of valid UTF-8; a stray byte counts as one.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a three-byte Chinese
    // character adds one.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace

char IdCard::CheckCharacter(std::string_view seventeenDigits) {
    assert(seventeenDigits.size() >= kWeights.size() && "seventeen digits");
    int sum = 0;
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        assert(IsDigit(seventeenDigits[i]) && "digits only");
        sum += (seventeenDigits[i] - '0') * kWeights[i];
    }
    // The remainder picks the character: seventeen ones sum to 100, 100 % 11 is 1, and the result
    // is '0'.
    return kCheckCharacters[static_cast<std::size_t>(sum % 11)];
}

IdCard::Verdict IdCard::Check(std::string_view typed) {
    // With both counts at 18 each character is one byte, which the indexing below relies on.
    // Eighteen Chinese characters have the right count but 54 bytes, and are refused here.
    if (CodePoints(typed) != kLength || typed.size() != kLength) return Verdict::WrongLength;
    for (std::size_t i = 0; i + 1 < kLength; ++i)
        if (!IsDigit(typed[i])) return Verdict::NotDigits;
    const char last = typed[kLength - 1];
    if (!IsDigit(last) && last != 'X' && last != 'x') return Verdict::BadCheckCharacter;
    // The whole text may be passed, as only its first 17 characters are read; the loop above has
    // shown them to be digits.
    const char expected = CheckCharacter(typed);
    if (expected == 'X' && last == 'x') engine::Log("最后一位数是X");
    return last == expected || (expected == 'X' && last == 'x') ? Verdict::Passed : Verdict::Refused;
}

std::string_view IdCard::KeyOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Passed: return "idcard.passed";
        case Verdict::Refused: return "idcard.refused";
        case Verdict::WrongLength: return "idcard.length";
        case Verdict::NotDigits: return "idcard.digits";
        case Verdict::BadCheckCharacter: return "idcard.last";
        case Verdict::None: break;
    }
    return "";
}

void IdCard::Verification() {
    ID = Input;
    LastVerdict = Check(ID);
    Output = KeyOf(LastVerdict);
    if (LastVerdict == Verdict::Passed) engine::Log("身份证合法，已经通过验证");
    else if (LastVerdict == Verdict::Refused) engine::Log("身份证填写错误");
}

void IdCard::Clear() {
    Input.clear();
    Output.clear();
    ID.clear();
    LastVerdict = Verdict::None;
}
