#pragma once
// The identity-number check of the publisher's age panel: an 18-character mainland resident
// identity number, 17 digits and a check character computed from them by the national weighting.
// The check only sets the verdict shown to the player; the number is kept in memory while the
// panel is up and is never written to the log or the store.
#include <string>
#include <string_view>

class IdCard {
public:
    enum class Verdict { None, Passed, Refused, WrongLength, NotDigits, BadCheckCharacter };

    // The check character for the first 17 characters of `number` (all digits, asserted).
    [[nodiscard]] static char CheckCharacter(std::string_view seventeenDigits);
    // What the check says of `typed`, without touching any field.
    [[nodiscard]] static Verdict Check(std::string_view typed);
    // The string-table key of a verdict's text ("" for None).
    [[nodiscard]] static std::string_view KeyOf(Verdict verdict);

    // The check button: ID takes Input, Output and LastVerdict the verdict.
    void Verification();
    // Forgets the number and the verdict (the panel closing).
    void Clear();

    std::string Input;   // what the player typed
    std::string Output;  // the key of the verdict's text
    std::string ID;      // the number last checked
    Verdict LastVerdict = Verdict::None;
};
