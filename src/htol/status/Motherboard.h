#pragma once

#include "status/HtolController.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>

#include <cstdint>

// The card of one socket (one device under test) of the rack: its six error totals, each
// tinted from white to red as it grows. Checked means the socket takes part in the run; only a
// checked card adds counts.
class Motherboard : public QPushButton
{
    Q_OBJECT

public:
    Motherboard(int mbNo, int dutNo);

    void updateFields(const HtolScStatus& status);
    void refresh();
    void resetValue();
    bool isDutEnabled() const;
    HtolScStatus getScStatus() const;

    // The red and blue part of a field's colour: 255 (white) for nothing, 225 for the first
    // errors, deeper red as value / divisor grows; past the scale it stays at the deepest red.
    static uint8_t calculateColorAbsolute(int value, unsigned int divisor);

    static void setupLabel(QLabel*& label, const QString& text, const QString& objectName, Qt::Alignment alignment,
                           QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical);
    static void setupLineEdit(QLineEdit*& lineEdit, const QString& text, bool readOnly, int maxLength,
                              const QString& objectName, QSizePolicy::Policy horizontal,
                              QSizePolicy::Policy vertical);

signals:
    void motherBoardCardToggle(bool enable);

private:
    void createUI(int mbNo, int dutNo);
    void idUI(int mbNo, int dutNo);
    void labelUI();
    void errorUI();
    void layoutUI();
    void toggleUI();
    void updateColors();

    QGridLayout* grid = nullptr;
    QLabel* idLabel = nullptr;
    QLabel* ovvLabel = nullptr;
    QLabel* ovtLabel = nullptr;
    QLabel* stateLabel = nullptr;
    QLabel* fifoLabel = nullptr;
    QLabel* outputLabel = nullptr;
    QLabel* spiLabel = nullptr;
    QLineEdit* ovvField = nullptr;
    QLineEdit* ovtField = nullptr;
    QLineEdit* stateField = nullptr;
    QLineEdit* fifoField = nullptr;
    QLineEdit* outputField = nullptr;
    QLineEdit* spiField = nullptr;
    HtolScStatus totals;
};
