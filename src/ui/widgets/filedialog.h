#pragma once
#include <QFileDialog>

// The program's file dialog for every file operation: localised title, OK button and file-name
// label, an overwrite question when saving, and for metadata exports (".txt") the file-name
// rules checked on OK, so that a rejected name keeps the dialog open.
class CFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `filter` is a Qt name filter such as "Velora-Studio (*.rfr)"; its first pattern gives the
    // extension of a save.
    CFileDialog(QWidget* parent, bool open, const QString& title, const QString& filter);

    bool metadataMode() const { return m_bMetadataMode; }
    // The confirmed path: a save gets "." and the extension unless the path holds them, and a
    // metadata file name begins with "MD".
    QString confirmedPath() const;

    // Shows the dialog; the empty text when cancelled.
    static QString promptOpen(QWidget* parent, const QString& title, const QString& filter);
    static QString promptSave(QWidget* parent, const QString& title, const QString& proposal,
                              const QString& filter);

public slots:
    void accept() override;

private:
    QString typedName() const;

    bool m_bOpen;
    bool m_bMetadataMode = false;
    QString m_strExtension; // without the dot
};
