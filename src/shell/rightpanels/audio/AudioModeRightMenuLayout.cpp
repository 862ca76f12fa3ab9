/*
 * Builds the Audio-mode panel's widgets and grid. The static create helpers give each kind of
 * widget its object name, size policy and font. initLayout puts the chip panel above a scrolling
 * "Audio Output Limiter" group whose grid holds, from top to bottom, the explanation, the column
 * headers, one row per output of each slot, the per-channel limit rows and the Save and Cancel
 * bar. It runs after initComponents, since it places the editors that call made, and it returns
 * false with the buttons hidden when there are no slots or no channels.
 */
#include "AudioModeRightMenu.h"

#include "AudioChannelLimits.h"
#include "AudioPiezo.h"
#include "AudioSlot.h"
#include "board/ChipIdPanel.h"
#include "widgets/PageScrollArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>

namespace {

// Full-width rows span columns 0 to 8; column 9 holds the error labels and lies outside that span.
constexpr int columnSpan = 9;
// Preferred width, in pixels, of the spacer left of the table.
constexpr int leftRoom = 125;

QFrame* line(QFrame::Shape shape, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// The frame's horizontal layout takes the edit after a caption label, moving the edit into the
// frame.
QFrame* boundEntry(const QString& caption, QLineEdit* edit, QWidget* parent)
{
    QFrame* frame = AudioModeRightMenu::createEntryFrame(parent);
    frame->layout()->addWidget(AudioModeRightMenu::createLabel(caption, frame));
    frame->layout()->addWidget(edit);
    return frame;
}

QLabel* header(const QString& text, QWidget* parent)
{
    QLabel* label = AudioModeRightMenu::createLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The error column is as wide as the longest message its output can show, in the label's own
// font: a message that appears moves nothing, and no room is held beyond it, so that the limiter
// fits beside its vertical scroll bar in the connected window.
void reserveRoomForErrors(QLabel* label, const QString& widest)
{
    // Polishing first applies the style, so the width is measured in the font the label will show.
    label->ensurePolished();
    label->setMinimumWidth(label->fontMetrics().size(Qt::TextSingleLine, widest).width());
}

} // namespace

QFrame* AudioModeRightMenu::createEntryFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName("entryFrame");
    // boundEntry relies on this frame having a layout.
    auto* layout = new QHBoxLayout(frame);
    layout->setSpacing(15);
    return frame;
}

QLabel* AudioModeRightMenu::createLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName("PiezoConfigLabel");
    return label;
}

QComboBox* AudioModeRightMenu::createCombobox(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName("PiezoConfigComboBox");
    QFont font = combo->font();
    font.setPointSize(10);
    combo->setFont(font);
    return combo;
}

QLineEdit* AudioModeRightMenu::createLineEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("PiezoConfigLineEdit");
    edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit->setMaximumWidth(100);
    return edit;
}

QCheckBox* AudioModeRightMenu::createCheckBox(const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName("PiezoConfigCheckBox");
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Right-to-left puts the check box after its text.
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QGroupBox* AudioModeRightMenu::createGroupBox(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName("PiezoConfigGroupBox");
    return box;
}

QPushButton* AudioModeRightMenu::createPushButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setMaximumWidth(30);
    return button;
}

bool AudioModeRightMenu::initLayout()
{
    // Flush with the window's edges, as the Haptic panel is: the limiter needs all the width a
    // window of the smallest connected size has.
    layout.setContentsMargins(0, 0, 0, 0);
    layout.addWidget(chipPanel);
    QGroupBox* group = createGroupBox("Audio Output Limiter", this);
    // Taller than a maximised window on a small screen leaves it: it scrolls up and down there.
    layout.addWidget(createPageScrollArea(group), 1);
    auto* groupLayout = new QHBoxLayout(group);
    // The room left of the table gives way first when the window is narrow, so that the table and
    // its error column stay in reach without scrolling across.
    groupLayout->addSpacerItem(new QSpacerItem(leftRoom, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    groupLayout->setStretch(0, 10);
    auto* content = new QWidget(group);
    groupLayout->addWidget(content, 1);
    groupLayout->addWidget(new QWidget(group), 1);

    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(5);
    // Either list empty means nothing to edit: a notice takes the grid, and the constructor then
    // skips connecting handlers and sending requests.
    if (slotEditors.empty() || channelLimits.empty()) {
        grid->addWidget(createLabel("This board is not supported in audio mode.", content), 0, 0);
        // Nothing to save or cancel: the buttons never get a place in the layout.
        saveButton->hide();
        cancelButton->hide();
        return false;
    }

    auto* explanation = createLabel(
        "In audio mode, the DevKit is seen as a USB audio speaker by a PC. The DevKit doesn't have control on the "
        "amplitude of the audio signal sent by the PC. To be sure the voltage amplitude applied on the piezo "
        "actuator is within the limits of its specification, the DevKit will limit the voltage amplitude based on "
        "the following configuration.",
        content);
    explanation->setFixedHeight(150);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    grid->addWidget(explanation, 0, 0, 1, columnSpan);
    grid->addWidget(line(QFrame::HLine, content), 1, 0, 1, columnSpan);
    grid->addWidget(header("Slot", content), 2, 0);
    grid->addWidget(header("Audio Channel", content), 2, 1);
    grid->addWidget(header("Enabled", content), 2, 3);
    grid->addWidget(header("Piezo Actuator Model", content), 2, 5, 1, 2);
    grid->addWidget(header("Amplitude (Volt)", content), 2, 7, 1, 2);
    grid->addWidget(line(QFrame::HLine, content), 3, 0, 1, columnSpan);

    // Rows 0 to 3 hold the explanation, a line, the headers and another line.
    int row = 4;
    for (const auto& slot : slotEditors) {
        // A slot with no outputs still takes one row for its name and combo; that row is stepped
        // over below.
        const int outputs = std::max<int>(1, int(slot->piezos.size()));
        grid->addWidget(slot->nameLabel, row, 0, outputs, 1);
        grid->addWidget(slot->channelCombo, row, 1, outputs, 1);
        for (const auto& piezo : slot->piezos) {
            grid->addWidget(piezo->enableBox, row, 3, Qt::AlignCenter);
            grid->addWidget(piezo->modelCombo, row, 5, 1, 2);
            grid->addWidget(boundEntry("Min : ", piezo->minEdit, content), row, 7);
            grid->addWidget(boundEntry("Max : ", piezo->maxEdit, content), row, 8);
            reserveRoomForErrors(piezo->errorLabel, piezo->widestError());
            grid->addWidget(piezo->errorLabel, row, 9);
            ++row;
        }
        if (slot->piezos.empty())
            ++row;
        grid->addWidget(line(QFrame::HLine, content), row++, 0, 1, columnSpan);
    }
    // Both vertical lines run from row 1 down to the last slot's separator. Example: one slot with
    // two outputs fills rows 4 and 5, its separator is row 6, row becomes 7, so each line spans 6
    // rows from row 1.
    grid->addWidget(line(QFrame::VLine, content), 1, 2, row - 1, 1);
    grid->addWidget(line(QFrame::VLine, content), 1, 4, row - 1, 1);

    auto* rangeText = createLabel("The output voltage will be restricted in the following range for each audio channel :", content);
    rangeText->setFixedHeight(40);
    rangeText->setAlignment(Qt::AlignJustify | Qt::AlignBottom);
    grid->addWidget(rangeText, row++, 0, 1, columnSpan);
    for (const auto& limits : channelLimits) {
        // The name sits in column 6 so that the channel's bounds line up under the outputs' Min
        // and Max columns.
        grid->addWidget(limits->nameLabel, row, 6);
        grid->addWidget(boundEntry("Min : ", limits->minEdit, content), row, 7);
        grid->addWidget(boundEntry("Max : ", limits->maxEdit, content), row, 8);
        ++row;
    }

    auto* filler = new QWidget(content);
    // Ignored across so it never widens the error column; Expanding down so it takes spare height
    // above the buttons.
    filler->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    grid->addWidget(filler, row++, 9);
    saveButton->setMinimumWidth(75);
    cancelButton->setMinimumWidth(75);
    // These connections are made only when the table is laid out.
    connect(saveButton, &QPushButton::clicked, this, [this] { saveBtnClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelBtnClicked(); });
    auto* gap = new QWidget(content);
    gap->setFixedHeight(10);
    grid->addWidget(gap, row, 0);
    // One row is left empty between the gap and the button bar.
    row += 2;
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(saveButton);
    bar->addWidget(cancelButton);
    grid->addLayout(bar, row, 0, 1, columnSpan);
    // The limit rows are filled from the editors' initial values before any reply arrives.
    computeGlobalMinMax();
    return true;
}
