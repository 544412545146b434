/*
 * Makes a Qt widget for each kind of model control, copies a control's state onto that widget, and
 * places and sizes the widget from its layout record scaled to the window. create_control_widget
 * picks the widget class and applies the shared design style and any colours the style fixes.
 * mirror_control writes text, entries, checks, tool-tip, colour, enabled state and visibility with
 * the widget's signals blocked. place_control sets the font and geometry through Form_Resize and
 * records the placed pixel size as a widget property. fit_caption starts from that property, so it
 * does nothing to a widget that has not yet been placed. mirror_control and place_control both end
 * by fitting the caption, so new text and new sizes are both refitted.
 */
#include "ui/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "editor/layout_record.h"
#include "ui/design_font.h"
#include "ui/design_style.h"
#include "ui/frame_box.h"
#include "ui/tab_background.h"
#include "ui/twips.h"

namespace pagerprog::ui {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Reads `value` as 0xRRGGBB, with red in bits 16 to 23 and blue in the low byte; higher bits are
// dropped. For example, 0x102030 gives red 16, green 32 and blue 48. This is the reverse byte
// order of colour_from_bgr below.
QColor rgb(std::int64_t value) {
    return QColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>(value & 0xFF));
}

// Both the Window and Button roles are set, so plain widgets and buttons paint the same colour.
// Without autoFillBackground a child widget would not paint its Window colour at all.
void fill_background(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// WindowText colours labels and frame titles, and ButtonText colours buttons, check boxes and
// options.
void set_text_colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    // The Text role is also the colour of check marks and option dots, drawn on white:
    // only boxes that show typed text take it.
    if (qobject_cast<QLineEdit*>(widget) != nullptr ||
        qobject_cast<QComboBox*>(widget) != nullptr) {
        palette.setColor(QPalette::Text, colour);
    }
    widget->setPalette(palette);
}

// A drop-down list that a mouse wheel passing over it leaves alone: the wheel picks
// entries only in the list that has the focus. Clicking and Tab still give it the focus.
class DesignList final : public QComboBox {
  public:
    // StrongFocus takes the focus on Tab and on a click but not on the wheel, so a wheel passing
    // over the list never gives it the focus.
    explicit DesignList(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

  protected:
    // An ignored wheel event goes on to the parent, so the wheel keeps scrolling whatever lies
    // under the list.
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

QWidget* create_picture(const Control& control, QWidget* parent) {
    // Only this one picture gets the textured background; any other picture is a plain empty
    // widget.
    if (control.name == "picTabBack") {
        auto* back = new TabBackground(parent);
        // It takes the focus when clicked or when the mouse moves over it.
        back->setMouseTracking(true);
        back->setFocusPolicy(Qt::ClickFocus);
        return back;
    }
    auto* picture = new QWidget(parent);
    return picture;
}

// The font size that placing gave a widget, before any fitting.
constexpr const char* kPlacedPixels = "pagerprogPlacedPixels";

// QAbstractButton covers check boxes, options and push buttons. Boxes, lists, frames and pictures
// give an empty caption.
QString caption_of(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

// Width left for the caption's text inside the widget.
int caption_room(const QWidget* widget) {
    const QStyle* style = widget->style();
    if (qobject_cast<const QCheckBox*>(widget) != nullptr) {
        return widget->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    }
    if (qobject_cast<const QRadioButton*>(widget) != nullptr) {
        return widget->width() -
               style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    }
    if (qobject_cast<const QPushButton*>(widget) != nullptr) {
        return widget->width() - 8;
    }
    return widget->width() - 2;
}

}  // namespace

// Each call starts again from the placed size rather than the current font. A caption that becomes
// shorter, or a widget that becomes wider, therefore gets its full size back.
void fit_caption(QWidget* widget) {
    const QVariant placed = widget->property(kPlacedPixels);
    if (!placed.isValid()) {
        return;
    }
    const QString text = caption_of(widget);
    const int base = placed.toInt();
    QFont font = widget->font();
    font.setPixelSize(base);
    auto* label = qobject_cast<QLabel*>(widget);
    if (label != nullptr) {
        // A label tall enough for two lines wraps its text; a one-line label keeps one
        // line and must fit it.
        const bool two_lines = widget->height() >= 2 * QFontMetrics(font).lineSpacing();
        label->setWordWrap(two_lines);
        if (two_lines) {
            // The font is compared first, so an unchanged font causes no font-change event or
            // relayout.
            if (widget->font() != font) {
                widget->setFont(font);
            }
            return;
        }
    }
    const int room = caption_room(widget);
    // Down to three quarters of the placed size; below that the text is clipped rather
    // than becoming unreadable.
    const int smallest = std::max(1, (base * 3 + 3) / 4);
    int size = base;
    // The font shrinks one pixel at a time. An empty caption stops at once at the placed size.
    while (size > smallest && !text.isEmpty() &&
           QFontMetrics(font).horizontalAdvance(text) > room) {
        --size;
        font.setPixelSize(size);
    }
    if (widget->font() != font) {
        widget->setFont(font);
    }
}

int list_height(const QFont& font) {
    // A line of text with a frame and padding that grow with the text (22 pixels for the
    // design's 9-point text, like the design's lists), so small windows stay compact.
    const int line = QFontMetrics(font).height();
    // The line height is scaled by 11/7 and rounded; for example, a 14-pixel line gives 22. The
    // result is never below 8 pixels.
    return std::max(8, static_cast<int>(std::lround(line * 11.0 / 7.0)));
}

QColor colour_from_bgr(std::uint32_t bgr) {
    // Red comes from the low byte, so 0x0000FF is pure red.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Form, MenuItem and Timer return before anything is named or styled. Every other kind leaves the
// switch with a widget, because create_picture always returns one. Colours are set here only when
// the style differs from its kNoBackground and kModelColour markers. Otherwise mirror_control
// later applies the model's text colour.
QWidget* create_control_widget(const Control& control, QWidget* parent, const ControlStyle* style) {
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::TextBox:
            widget = new QLineEdit(parent);
            break;
        case ControlKind::List: {
            auto* list = new DesignList(parent);
            // A non-editable list can only show its entries; the person cannot type a value of
            // their own.
            list->setEditable(false);
            list->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            widget = list;
            break;
        }
        case ControlKind::CheckBox:
            widget = new QCheckBox(parent);
            break;
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(parent);
            // The model decides which option is selected; Qt must not switch siblings.
            option->setAutoExclusive(false);
            widget = option;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(style != nullptr && style->centred
                                    ? Qt::AlignCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
            widget = label;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case ControlKind::Picture:
            widget = create_picture(control, parent);
            break;
        case ControlKind::Frame:
            widget = new FrameBox(parent);
            break;
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            // A line is vertical only when its design width is zero. A line without design values
            // is horizontal.
            const bool vertical = control.design && control.design->width == 0;
            line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            widget = line;
            break;
        }
        case ControlKind::Form:
        case ControlKind::MenuItem:
        case ControlKind::Timer:
            return nullptr;
    }
    // The object name is the control's name, which is how a widget and its control are matched up.
    widget->setObjectName(qs(control.name));
    widget->setStyle(design_style());
    if (style != nullptr) {
        if (style->back != kNoBackground) {
            fill_background(widget, rgb(style->back));
        }
        if (style->fore != kModelColour) {
            set_text_colour(widget, rgb(style->fore));
        }
    }
    return widget;
}

// Signals are blocked for the whole call, so these setters never report a user change. Each text
// setter is guarded by a comparison. Without the guard, an unchanged text set on a QLineEdit would
// still move its cursor to the end and clear its undo history.
void mirror_control(QWidget* widget, const Control& control, const ControlStyle* style,
                    bool in_front) {
    if (widget == nullptr) {
        return;
    }
    const QSignalBlocker blocker(widget);
    const QString text = qs(control.text);
    switch (control.kind) {
        case ControlKind::TextBox: {
            auto* box = static_cast<QLineEdit*>(widget);
            // A max_length of zero or below means no limit, shown as 32767, which is QLineEdit's
            // default maximum.
            const int longest = control.max_length > 0 ? control.max_length : 32767;
            if (box->maxLength() != longest) {
                box->setMaxLength(longest);
            }
            if (box->text() != text) {
                box->setText(text);
            }
            break;
        }
        case ControlKind::List: {
            auto* list = static_cast<QComboBox*>(widget);
            QStringList entries;
            for (const std::string& entry : control.entries) {
                entries << qs(entry);
            }
            QStringList current;
            for (int i = 0; i < list->count(); ++i) {
                current << list->itemText(i);
            }
            // The list is rebuilt only when its entries differ, because clearing it also drops the
            // selection.
            if (current != entries) {
                list->clear();
                list->addItems(entries);
            }
            // A negative or out-of-range selection shows no selection (-1). For example, selected
            // 5 with 3 entries shows none.
            const int selected =
                control.selected >= 0 && control.selected < list->count() ? control.selected : -1;
            if (list->currentIndex() != selected) {
                list->setCurrentIndex(selected);
            }
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            if (box->text() != text) {
                box->setText(text);
            }
            box->setChecked(control.checked);
            break;
        }
        case ControlKind::OptionButton: {
            auto* option = static_cast<QRadioButton*>(widget);
            if (option->text() != text) {
                option->setText(text);
            }
            option->setChecked(control.checked);
            break;
        }
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(widget);
            if (label->text() != text) {
                label->setText(text);
            }
            break;
        }
        case ControlKind::Button: {
            auto* button = static_cast<QPushButton*>(widget);
            if (button->text() != text) {
                button->setText(text);
            }
            break;
        }
        case ControlKind::Frame: {
            static_cast<FrameBox*>(widget)->setTitle(text);
            break;
        }
        case ControlKind::Picture:
        case ControlKind::Line:
        case ControlKind::Form:
        case ControlKind::MenuItem:
        case ControlKind::Timer:
            break;
    }
    // Only widgets that show a caption are refitted after a text change.
    if (caption_of(widget) != QString()) {
        fit_caption(widget);
    }
    const QString tip = qs(control.tool_tip);
    if (widget->toolTip() != tip) {
        widget->setToolTip(tip);
    }
    // A text colour that the style fixed at creation wins over the model's colour. Pictures and
    // lines have no text to colour.
    const bool fixed_colour = style != nullptr && style->fore != kModelColour;
    if (!fixed_colour && control.kind != ControlKind::Picture &&
        control.kind != ControlKind::Line) {
        const QColor colour = colour_from_bgr(control.fore_color);
        if (widget->palette().color(QPalette::WindowText) != colour) {
            set_text_colour(widget, colour);
        }
    }
    if (widget->isEnabled() != control.enabled) {
        widget->setEnabled(control.enabled);
    }
    // The widget is shown only when the control is visible and no other control covers it.
    const bool shown = control.visible && in_front;
    // isHidden() equal to `shown` means the widget is in the wrong state, either hidden when it
    // should show or showing when it should hide. Only then is setVisible called.
    if (widget->isHidden() == shown) {
        widget->setVisible(shown);
    }
}

LayoutRecord control_layout(const Control& control) {
    // The tag's record wins once it parses. Without one, the design values give the geometry, and
    // a control with no design values keeps a default record apart from its font size.
    if (const auto record = parse_layout_record(control.tag)) {
        return *record;
    }
    LayoutRecord record;
    if (control.design) {
        record.left = control.design->left;
        record.top = control.design->top;
        record.width = control.design->width;
        record.height = control.design->height;
    }
    record.font_size = control.font_size;
    return record;
}

// Form_Resize scales the record to the window, and a font is set only when the scaled size is
// positive. The family comes from the style if it names one, else the default family. A missing
// height marks a list, whose height then follows its font.
void place_control(QWidget* widget, const Control& control, ScaleFactors scale,
                   const ControlStyle* style) {
    if (widget == nullptr) {
        return;
    }
    const LayoutRecord record = control_layout(control);
    const ResizedGeometry geometry = Form_Resize(control.name, record, scale);

    if (geometry.font_size > 0) {
        const QString family =
            style != nullptr && !style->family.empty()
                ? QString::fromLatin1(style->family.data(),
                                      static_cast<qsizetype>(style->family.size()))
                : QString::fromLatin1(kDefaultFamily.data(),
                                      static_cast<qsizetype>(kDefaultFamily.size()));
        QFont font = design_font(family, geometry.font_size, style != nullptr && style->bold);
        if (widget->font() != font) {
            widget->setFont(font);
        }
        // This is stored on every placement and is the base size that fit_caption shrinks from.
        widget->setProperty(kPlacedPixels, font.pixelSize());
    }

    QRect rect =
        twips_rect(geometry.left, geometry.top, geometry.width, geometry.height.value_or(0.0));
    if (!geometry.height) {
        // Lists keep the height their font gives them: a line of text and the frame.
        rect.setHeight(list_height(widget->font()));
    } else if (control.kind == ControlKind::Line) {
        // A line is drawn along its design segment; the frame needs a couple of pixels.
        const int thickness = 2;
        // The thickness is at least 2 pixels each way, so a line with zero width or height is
        // still drawn.
        if (rect.height() < thickness) {
            rect.setHeight(thickness);
        }
        if (rect.width() < thickness) {
            rect.setWidth(thickness);
        }
    }
    if (widget->geometry() != rect) {
        widget->setGeometry(rect);
    }
    // The caption is refitted here because both the width and the font may have just changed.
    fit_caption(widget);
}

}  // namespace pagerprog::ui
