#include "lx_debug_module.hpp"

#include <iostream>
#include <string>

namespace {

// Writes the text and a line break unless the text already ends with one.
void put_line(const std::string &text)
{
    std::cout << text;
    if (text.empty() || text.back() != '\n')
        std::cout << '\n';
}

}  // namespace

bool LXDebugModule::log(const QString &message, const std::source_location &where) const
{
    if (!debug_)
        return false;
    const std::string stars(10, '*');
    put_line("\n" + stars + " " + where.file_name() + ":" + std::to_string(where.line()) + " in "
             + where.function_name() + " " + stars);
    put_line(message.toStdString());
    put_line(std::string(30, '*'));
    std::cout.flush();
    return true;
}
