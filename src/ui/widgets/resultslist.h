#pragma once
#include <QTreeWidget>
#include <vector>

struct ResultListRow;

// The list of ranked results shared by the simulation and analysis panes: "#", the aggregation
// nodes and the rank, one row per table row with the row index as item data.
class CResultsList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CResultsList(QWidget* parent = nullptr);

    void Relabel();
    // Replaces all rows; then selects the row at `current` when the list is not empty.
    void fill(const std::vector<ResultListRow>& rows, int current);
    void selectRow(int row);
    static int itemData(const QTreeWidgetItem* item);

signals:
    // Double click or Enter on a row: the row's item data.
    void rowActivated(int itemData);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
