#pragma once

#include "platform/app/document_interaction.hpp"

#include <QStringList>

// Panels installed for their lifetime that record the notices and errors instead of showing them
// (each as its sentence, a space and its details) and answer every question with no: nothing is
// opened, saved, reverted or chosen.
class NoticePanels : public platform::Panels {
public:
    NoticePanels() : previous_(platform::Panels::install(this)) {}
    ~NoticePanels() override { platform::Panels::install(previous_); }
    NoticePanels(const NoticePanels &) = delete;
    NoticePanels &operator=(const NoticePanels &) = delete;

    QStringList chooseDocumentsToOpen(QWidget *) override { return {}; }
    QString chooseSaveLocation(QWidget *, const QString &, const QString &) override { return {}; }
    SaveChoice askToSaveChanges(QWidget *, const QString &) override { return SaveChoice::Cancel; }
    bool confirmRevert(QWidget *, const QString &) override { return false; }
    void showError(QWidget *, const QString &what, const QString &details) override
    {
        errors << what + QLatin1Char(' ') + details;
    }
    void showNotice(QWidget *, const QString &what, const QString &details) override
    {
        notices << what + QLatin1Char(' ') + details;
    }
    void showAbout(QWidget *) override {}

    QStringList notices;
    QStringList errors;

private:
    platform::Panels *previous_;
};
