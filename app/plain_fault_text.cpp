#include "app/plain_fault_text.h"

#include <glibmm/unicode.h>

#include <sstream>

namespace {

// A word such as "Interface::on_menu_load_game()" or "operator=(string": it
// names code, not what went wrong.
bool names_code(const std::string& word)
{
    return word.find("::") != std::string::npos || word.find("operator") != std::string::npos ||
           (word.size() > 2 && word.compare(word.size() - 2, 2, "()") == 0);
}

}

std::string plain_fault_text(const std::string& what)
{
    std::string fault = what.substr(0, what.find('\n'));
    // Three blanks follow each operation that passed the fault on; its
    // arguments may hold blanks of their own.
    if (const std::size_t passed = fault.rfind("   "); passed != std::string::npos)
        fault.erase(0, passed + 3);
    std::istringstream first_line(fault);
    std::string text;
    std::string word;
    bool leading = true;
    while (first_line >> word) {
        // Only the names at the head are passers-on; later words are the fault.
        if (leading && names_code(word))
            continue;
        if (leading && (word == ":" || word.empty()))
            continue;
        leading = false;
        text += (text.empty() ? "" : " ") + word;
    }
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        return "Something went wrong inside the program.";
    // The program's texts are English: toupper would follow the user's
    // locale, where 'i' need not become 'I'.
    text[0] = Glib::Ascii::toupper(text[0]);
    if (text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}
