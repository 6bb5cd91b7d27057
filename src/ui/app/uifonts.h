#pragma once
#include <QFont>

// The window's shared fonts: regular for lists and the lower tabs, bold for headings. The
// application object holds the one set; a widget made while there is none keeps Qt's font.
class CUiFonts {
public:
    CUiFonts();
    ~CUiFonts();
    CUiFonts(const CUiFonts&) = delete;
    CUiFonts& operator=(const CUiFonts&) = delete;

    // The set the application object holds; null while there is none.
    static const CUiFonts* instance();

    const QFont& regular() const { return m_Regular; }
    const QFont& bold() const { return m_Bold; }
    void set(const QFont& regular, const QFont& bold);

private:
    QFont m_Regular;
    QFont m_Bold;
};
