#pragma once
// The commands a responder answers, as a table from the selector to the member function that
// performs it. A responder answers a selector exactly when its table holds it, so answersAction and
// performAction cannot disagree, and a menu's commands can be checked against the table.

#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace platform {

template <class Owner>
class ActionTable {
public:
    using Command = void (Owner::*)();

    ActionTable(std::initializer_list<std::pair<QString, Command>> entries)
    {
        for (const auto &[selector, command] : entries)
            commands_.insert(selector, command);
    }

    bool answers(const QString &selector) const { return commands_.contains(selector); }

    // Runs the selector's command on `owner`; false, and nothing run, for a selector not in the table.
    bool perform(Owner &owner, const QString &selector) const
    {
        const auto found = commands_.constFind(selector);
        if (found == commands_.constEnd())
            return false;
        (owner.*found.value())();
        return true;
    }

    QStringList selectors() const { return commands_.keys(); }

private:
    QHash<QString, Command> commands_;
};

}  // namespace platform
