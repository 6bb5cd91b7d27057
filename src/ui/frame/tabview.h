#pragma once
#include <QMap>
#include <QTabWidget>

// A tab view whose captions and tooltips are string identifiers, read anew on every relabel.
// The upper view holds the two maps, the lower one the output pane and the metadata views.
class CTabView : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabView(QWidget* parent = nullptr);

    int addLabelledTab(QWidget* page, unsigned captionId, unsigned tipId = 0);
    // A tab whose caption names what it shows now (the planning map in front of each pane).
    void setCaptionId(QWidget* page, unsigned captionId);
    void relabel();

private:
    struct Labels {
        unsigned captionId;
        unsigned tipId;
    };
    QMap<QWidget*, Labels> m_Labels;
};
