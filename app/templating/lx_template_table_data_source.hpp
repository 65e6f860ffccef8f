#pragma once
// The template catalogue: the ready-made exercises kept in the bundle's folder "templates", each
// with its title and description in the program's language and the path of its document package.
//
// Layout: one folder per template directly inside the templates folder, holding
// "title_<code>.txt" and "description_<code>.txt" (UTF-8, taken as stored, line ends and all) for
// every language code in which it is offered, and the package "template.kestro". The code is the
// string table's value of "langcode". A folder is a template in the current language when its
// title file for that code exists.
//
// Listing: the folders are visited sorted by name (directory order differs between machines). A
// template whose title or description cannot be read is left out with one diagnostic line, and
// the others are listed; a templates folder that is missing gives an empty list. Each listed
// template's package is checked as opening checks it: one that cannot be opened (its text longer
// than a document holds, say) is listed as unavailable, with the reason, and one diagnostic line
// names it; its row cannot be selected. The language of each exercise's text is read there too.
//
// The catalogue is also the table's model (one column; each row's cell shows the text). Qt asks a
// model for its rows many times per paint and must be told before they change, so the model
// shows the listing taken at the last reload_data(); templates() and record_at() of a fresh
// listing are there for callers that want the folder as it is now.

#include "mosansview/module/lx_localization_module.hpp"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

struct LXTemplateRecord {
    QString title;
    QString description;
    QString file_path;    // absolute path of the template's "template.kestro"
    QString unavailable;  // why the package cannot be opened; empty when it can
    QString language;     // of the exercise's text ("de", "en"); empty when it cannot be opened

    bool operator==(const LXTemplateRecord &) const = default;
};

class LXTemplateTableDataSource : public QAbstractListModel, public LXLocalizationModule {
    Q_OBJECT
public:
    // The templates of the bundle's folder "templates", or of `templates_dir` when one is given.
    explicit LXTemplateTableDataSource(const QString &templates_dir = {}, QObject *parent = nullptr);

    // The folder listed, ending in "/".
    QString templates_dir() const;
    // A fresh listing of the folder.
    QList<LXTemplateRecord> templates() const;

    // The listing of the last reload: its length, and the record of a row (none outside it).
    int numberOfRowsInTableView() const { return int(records_.size()); }
    std::optional<LXTemplateRecord> record_at(int row) const;
    // Lists the folder again; the table's rows follow.
    void reload_data();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // An unavailable template's row can be neither selected nor opened.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // What the row of an unavailable template says in place of its description.
    static QString unavailable_text(const LXTemplateRecord &record);

private:
    std::optional<LXTemplateRecord> read_template(const QString &folder_name, const QString &suffix) const;

    QString templates_dir_;
    QList<LXTemplateRecord> records_;
};
