#include "dialogs/FlexGrid.h"

#include "core/GridModel.h"
#include "core/Ui.h"
#include "dialogs/CausesValidation.h"
#include "dialogs/CellEditDelegate.h"
#include "dialogs/KeyCodes.h"
#include "dialogs/Twips.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {
// The grid control's default column width.
constexpr int kDefaultColTwips = 960;
constexpr int kSearchForgetMs = 2000;
// Column sizing measures the first and the last rows and each column's
// longest texts (by characters) in between.
constexpr int kAutoSizeEdgeRows = 200;
constexpr int kAutoSizeLongest = 32;

QAbstractItemView::SelectionMode selectionModeOf(RowChoice how)
{
    switch (how) {
    case RowChoice::Several:
        return QAbstractItemView::ExtendedSelection;
    case RowChoice::Marks:
        return QAbstractItemView::MultiSelection;
    case RowChoice::One:
        break;
    }
    return QAbstractItemView::SingleSelection;
}

// Whether the view draws its row q chosen: the row shown and one of its
// cells selected in a column that can be seen (inSight(column)).
template <typename InSight>
bool rowChosenInSight(const QTableView& view, int q, InSight inSight)
{
    const QAbstractItemModel* model = view.model();
    const QItemSelectionModel* sel = view.selectionModel();
    if (!model || !sel || q < 0 || q >= model->rowCount(view.rootIndex()) || view.isRowHidden(q))
        return false;
    for (int c = 0; c < model->columnCount(view.rootIndex()); ++c)
        if (inSight(c) && sel->isSelected(model->index(q, c, view.rootIndex())))
            return true;
    return false;
}

// The same where every column shown can be seen.
bool rowDrawnChosen(const QTableView& view, int q)
{
    return rowChosenInSight(view, q, [&view](int c) { return !view.isColumnHidden(c); });
}

// A press outside the cells (below the rows, right of the columns) only
// gives the view the focus: the rows chosen stay chosen, and the moves and
// the release of that press choose nothing either. True when the event
// belongs to such a press and is taken here.
bool pressOutsideCells(QAbstractItemView& view, QWidget& focus, QMouseEvent* e, bool& held)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        held = e->button() != Qt::RightButton && !view.indexAt(e->position().toPoint()).isValid();
        if (held)
            focus.setFocus(Qt::MouseFocusReason);
        return held;
    case QEvent::MouseMove:
        return held;
    case QEvent::MouseButtonRelease:
        return std::exchange(held, false);
    default:
        return false;
    }
}
} // namespace

// The keys' place drawn in view, a view of owner (the owner itself, or a
// view a grid shows part of its cells in): see the end of this file.
static void ShowFocusPlace(QTableView* view, QTableView* owner);

// Keeps a view's rows chosen as its RowChoice says. In the grid, where one
// row is chosen, the current row is drawn chosen whatever took the
// selection off it (a Ctrl+click, a cleared selection). A plain view keeps
// its selection as Qt makes it (a click on its selected cell may open the
// cell's editor): only what it draws chosen counts (ChosenRow).
class RowChoiceKeeper : public QObject {
public:
    RowChoiceKeeper(QTableView* view, bool plainView) : QObject(view), m_view(view), m_keepsCurrent(!plainView)
    {
        setObjectName(QStringLiteral("rowChoiceKeeper"));
        if (plainView) {
            m_viewport = view->viewport();
            m_viewport->installEventFilter(this);
        }
    }

    static RowChoiceKeeper* of(QTableView& view, bool plainView)
    {
        auto* k = view.findChild<RowChoiceKeeper*>(QStringLiteral("rowChoiceKeeper"), Qt::FindDirectChildrenOnly);
        return k ? k : new RowChoiceKeeper(&view, plainView);
    }

    void setHow(RowChoice how)
    {
        m_how = how;
        m_view->setSelectionMode(selectionModeOf(how));
        QItemSelectionModel* sel = m_view->selectionModel();
        if (sel != m_sel) {
            for (QMetaObject::Connection& c : m_connections)
                disconnect(c);
            m_sel = sel;
            if (sel) {
                m_connections[0] = connect(sel, &QItemSelectionModel::currentChanged, this, [this] { keep(); });
                m_connections[1] = connect(sel, &QItemSelectionModel::selectionChanged, this, [this] { keep(); });
            }
        }
        keep();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The view itself is not asked: other events reach the filter while
        // the view is being taken down.
        if (o == m_viewport && dynamic_cast<QMouseEvent*>(e))
            return pressOutsideCells(*m_view, *m_view, static_cast<QMouseEvent*>(e), m_held);
        return QObject::eventFilter(o, e);
    }

private:
    void keep()
    {
        // Only while the view chooses one row (a form may take several
        // columns for a moment, as the print column pick does).
        if (!m_keepsCurrent || m_how != RowChoice::One || m_view->selectionMode() != QAbstractItemView::SingleSelection
            || !m_sel || m_keeping)
            return;
        const QModelIndex current = m_sel->currentIndex();
        if (!current.isValid() || m_sel->isSelected(current))
            return;
        QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
            f |= QItemSelectionModel::Rows;
        else if (m_view->selectionBehavior() == QAbstractItemView::SelectColumns)
            f |= QItemSelectionModel::Columns;
        m_keeping = true;
        m_sel->select(current, f);
        m_keeping = false;
    }

    QTableView* m_view;
    QObject* m_viewport = nullptr;
    const bool m_keepsCurrent;
    RowChoice m_how = RowChoice::One;
    QPointer<QItemSelectionModel> m_sel;
    QMetaObject::Connection m_connections[2];
    bool m_held = false;
    bool m_keeping = false;
};

void KeepRowChoice(QTableView& view, RowChoice how)
{
    RowChoiceKeeper::of(view, true)->setHow(how);
    ShowFocusPlace(&view, &view);
}

// A grid line, give or take.
constexpr int kLine = 2;

// Whether the operator sees a cell drawn at cell in the part of a view
// nothing lies over (room): as much of it as the room holds, give or take
// a grid line, so a cell larger than the room counts once it fills it.
static bool cellSeen(const QRect& cell, const QRect& room)
{
    const QRect seen = room & cell;
    return !seen.isEmpty() && seen.width() >= std::min(cell.width(), room.width()) - kLine
        && seen.height() >= std::min(cell.height(), room.height()) - kLine;
}

// The same for a cell's editor, which ends where the view ends: seen from
// its start, where its text begins.
static bool editorSeen(const QRect& editor, const QRect& room)
{
    return cellSeen(editor, room) && editor.left() >= room.left() - kLine;
}

// The operator types only into a cell he sees, in a view whose cells are
// edited in place. Keys and input method text reaching an open editor of the
// view (or of a view over its edges, a grid's frozen parts) that has left
// the view with its cell since it opened, whatever moved the view (the
// wheel, a smaller window), bring the cell back into view first and the
// editor with it, as a spreadsheet does; where the cell cannot be seen at
// all they edit nothing (Esc still gives the edit up). In a plain view it
// also looks at what opens the current cell's editor (see KeepEditsInSight):
// the grid asks at every edit itself (FlexGrid::allowEdit).
class EditSightKeeper : public QObject {
public:
    // Whether the operator sees the cell (or the editor open on it, where
    // one is given); with bring, the cell scrolled into view first.
    using Sight = std::function<bool(const QModelIndex& cell, const QWidget* editor, bool bring)>;

    EditSightKeeper(QTableView* view, Sight sight, bool plainView)
        : QObject(view), m_view(view), m_sight(std::move(sight))
    {
        setObjectName(QStringLiteral("editSightKeeper"));
        if (plainView)
            view->installEventFilter(this);
        // An editor's keys are looked at once it has the focus, before its
        // delegate (which may take the edit at once, as Tab does) sees them.
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { watch(now); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::InputMethod)
            return QObject::eventFilter(o, e);
        if (e->type() == QEvent::InputMethod) {
            // An input method's text, as it is composed and as it is
            // committed (an empty one ends a composition and types nothing).
            const auto* im = static_cast<QInputMethodEvent*>(e);
            if (im->commitString().isEmpty() && im->preeditString().isEmpty())
                return false;
        } else if (modifierOnly(static_cast<const QKeyEvent*>(e))) {
            return false; // Shift held for the wheel types nothing
        }
        // The keys reach the view itself only between edits: an open editor
        // has them.
        if (o == m_view)
            return !opensInSight(e);
        QAbstractItemView* view = nullptr;
        QWidget* editor = nullptr;
        const QModelIndex cell = editedCell(static_cast<QWidget*>(o), &view, &editor);
        if (!cell.isValid() || m_sight(cell, editor, false))
            return false;
        const bool seen = m_sight(cell, nullptr, true);
        // The editors where their cells lie now (one of a cell wider than
        // the view fitted to it again).
        QMetaObject::invokeMethod(view, "updateEditorGeometries");
        return !seen && !(e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape);
    }

private:
    static bool modifierOnly(const QKeyEvent* key)
    {
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
        }
    }

    // A plain view's key or input method text that would open the current
    // cell's editor: false (taken, nothing edited) where the cell cannot be
    // brought into view.
    bool opensInSight(const QEvent* e) const
    {
        if (!m_view->isVisible())
            return true;
        const QModelIndex current = m_view->currentIndex();
        const auto triggers = m_view->editTriggers();
        if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable))
            return true;
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(e);
            const bool opens = ((triggers & QAbstractItemView::EditKeyPressed) && key->key() == Qt::Key_F2)
                || ((triggers & QAbstractItemView::AnyKeyPressed) && !key->text().isEmpty()
                    && key->text().at(0).isPrint()
                    && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)));
            if (!opens)
                return true;
        } else if (!(triggers & QAbstractItemView::AnyKeyPressed)) {
            return true;
        }
        return m_sight(current, nullptr, true);
    }

    // The focus came to an editor of the view: its keys pass here first.
    void watch(QWidget* now)
    {
        if (now && now != m_view && m_view->isAncestorOf(now) && editedCell(now, nullptr, nullptr).isValid())
            now->installEventFilter(this);
    }

    // The cell whose open editor w is (or lies in), with the view it lies in
    // and the editor; invalid for another widget.
    QModelIndex editedCell(QWidget* w, QAbstractItemView** inView, QWidget** editor) const
    {
        for (; w && w != m_view; w = w->parentWidget()) {
            QWidget* port = w->parentWidget();
            auto* view = port ? qobject_cast<QAbstractItemView*>(port->parentWidget()) : nullptr;
            if (!view || port != view->viewport() || (view != m_view && view->parentWidget() != m_view))
                continue;
            const QModelIndex cell = view->currentIndex();
            if (!cell.isValid() || view->indexWidget(cell) != w)
                return {};
            if (inView)
                *inView = view;
            if (editor)
                *editor = w;
            return cell;
        }
        return {};
    }

    QTableView* m_view;
    Sight m_sight;
};

// Where a widget lies in a view's cells.
static QRect drawnIn(const QAbstractItemView& view, const QWidget& w)
{
    return QRect(view.viewport()->mapFromGlobal(w.mapToGlobal(QPoint(0, 0))), w.size());
}

void KeepEditsInSight(QTableView& view)
{
    if (view.findChild<EditSightKeeper*>(QStringLiteral("editSightKeeper"), Qt::FindDirectChildrenOnly))
        return;
    // Sideways by the pixel, so a cell wider than the view is brought into
    // view from its start (by the column, the last one would show its end).
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QTableView* v = &view;
    new EditSightKeeper(
        v,
        [v](const QModelIndex& cell, const QWidget* editor, bool bring) {
            if (v->isColumnHidden(cell.column()) || v->isRowHidden(cell.row()))
                return false;
            if (bring)
                v->scrollTo(cell);
            if (editor && !bring)
                return editorSeen(drawnIn(*v, *editor), v->viewport()->rect());
            return cellSeen(v->visualRect(cell), v->viewport()->rect());
        },
        true);
}

int ChosenRow(const QTableView& view)
{
    const int q = view.currentIndex().row();
    return rowDrawnChosen(view, q) ? q : -1;
}

// Lets the owner check and veto an edit, and hands the edited text to the
// owner's validation before it reaches the model. The grid and its overlays
// each have one; they share the grid's refused-edit state.
class FlexGridDelegate : public CellEditDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : CellEditDelegate(grid, &grid->m_refused), m_grid(grid) { }

    // The grid is going away: an editor closing now reports to nobody.
    void detach()
    {
        m_grid = nullptr;
        useOwnState();
    }

protected:
    // A cell is drawn and measured as a line shows its text; its editor and
    // the grid's copies take the whole text from the model.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        CellEditDelegate::initStyleOption(option, index);
        if (option->text.size() > kLineChars)
            option->text = LineText(option->text);
    }

    Verdict checkEdit(QWidget*, QAbstractItemModel* model, const QModelIndex& cell, QString& text) const override
    {
        if (!m_grid)
            return Verdict::Gone;
        const QPersistentModelIndex index(cell);
        const int row = m_grid->m_model->gridRow(index.row());
        bool cancel = false;
        bool cellGone = false;
        // The owner's messages on a refusal stand until an edit is taken.
        const bool taken = m_grid->m_refusals.run([&] {
            emit m_grid->validateEdit(row, index.column(), text, cancel);
            cellGone = !index.isValid();
            return !cellGone && !cancel && model->setData(index, text, Qt::EditRole);
        });
        if (cellGone)
            return Verdict::Gone;
        return taken ? Verdict::Taken : Verdict::Refused;
    }

    void editTaken(const QModelIndex& index) const override
    {
        if (m_grid)
            emit m_grid->afterEdit(m_grid->m_model->gridRow(index.row()), index.column());
    }

    // Opened again where the grid opens that cell (the main view or an overlay).
    void reopen(const QPersistentModelIndex& cell) const override
    {
        if (!m_grid)
            return;
        m_grid->m_model->setCurrentCell(m_grid->m_model->gridRow(cell.row()), cell.column());
        m_grid->edit(cell, QAbstractItemView::AllEditTriggers, nullptr);
    }

    // The Tab an editor passes on to the grid as it takes its edit is a
    // Tab inside the grid's edits.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (!m_grid || !key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return CellEditDelegate::eventFilter(object, event);
        const QPointer<FlexGrid> grid = m_grid;
        grid->m_tabFromEditor = true;
        const bool taken = CellEditDelegate::eventFilter(object, event);
        if (grid)
            grid->m_tabFromEditor = false;
        return taken;
    }

    // A cell of a column that gave way shows its whole text as its tip
    // where the cell cuts it.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event && view && m_grid && event->type() == QEvent::ToolTip && index.isValid()
            && m_grid->m_givenWay.contains(index.column())) {
            QStyleOptionViewItem o = option;
            initStyleOption(&o, index);
            const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
            const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1);
            const QString whole = m_grid->m_model->textMatrix(m_grid->m_model->gridRow(index.row()), index.column());
            if (!whole.isEmpty() && o.fontMetrics.horizontalAdvance(o.text) + margins > o.rect.width()) {
                QToolTip::showText(event->globalPos(), whole, view->viewport(), o.rect);
                return true;
            }
        }
        return CellEditDelegate::helpEvent(event, view, option, index);
    }

    // An edit given up: what was said of a refused value no longer holds.
    void editGivenUp() override
    {
        if (m_grid)
            m_grid->m_refusals.withdraw();
    }

    // A cell drawn as one with its neighbours keeps its own back colour and
    // selection, on its own line; its text lies in the middle of the merged
    // lines, drawn here as far as this line's part reaches.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        const auto [first, last]
            = m_grid && view ? m_grid->mergedRun(index.row(), index.column()) : std::pair{index.row(), index.row()};
        if (first == last) {
            CellEditDelegate::paint(painter, option, index);
            return;
        }
        const int top = view->rowViewportPosition(first);
        const int bottom = view->rowViewportPosition(last) + view->rowHeight(last) - (view->showGrid() ? 1 : 0);
        QStyleOptionViewItem whole = option;
        whole.rect = QRect(option.rect.left(), top, option.rect.width(), bottom - top);
        whole.state &= ~QStyle::State_HasFocus;
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        CellEditDelegate::paint(painter, whole, index);
        painter->restore();
        if (!(option.state & QStyle::State_HasFocus))
            return;
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = option.palette.color(
            group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }

private:
    FlexGrid* m_grid;
};

// The grid's column header. The table asks it for its size hint every time
// the column count or a header text changes, and a plain header measures
// the text of every section each time (text shaping, fallback fonts for the
// Chinese captions). Here a section's size is measured the way the plain
// header does it, once per text, and kept while the header's font and style
// stay the same; the headers of a grid's frozen overlays share the grid's
// sizes (the same texts in the same font and style). Sections the plain
// header treats specially (a font, a size hint or an icon from the model, a
// sort indicator, a style sheet) are measured as before, every time.
class FlexGridHeader : public QHeaderView {
public:
    explicit FlexGridHeader(QWidget* parent, const FlexGridHeader* sharesWith = nullptr)
        : QHeaderView(Qt::Horizontal, parent), m_kept(sharesWith ? sharesWith->m_kept : std::make_shared<Kept>())
    {
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        ensurePolished();
        const QAbstractItemModel* m = model();
        const Qt::Orientation o = orientation();
        if (!m || isSortIndicatorShown() || !sizesKept() || m->headerData(logicalIndex, o, Qt::FontRole).isValid()
            || m->headerData(logicalIndex, o, Qt::SizeHintRole).isValid()
            || m->headerData(logicalIndex, o, Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        QHash<QString, QSize>& sizes = m_kept->sizes;
        QString text = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();
        const auto known = sizes.constFind(text);
        if (known != sizes.cend())
            return *known;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (sizes.size() >= kMaxKept)
            sizes.clear();
        sizes.insert(std::move(text), size);
        return size;
    }

    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StyleChange)
            m_kept->style = nullptr; // a new style may take the old one's place
        return QHeaderView::event(e);
    }

private:
    // Sizes by text, in font and style.
    struct Kept {
        QHash<QString, QSize> sizes;
        const QStyle* style = nullptr;
        QFont font;
        bool styleSheet = false;
    };

    // Whether sizes may be kept, after dropping those of another font or
    // style. The header can be asked while its font is changing, before its
    // own font change event, so the font is compared on every question.
    bool sizesKept() const
    {
        Kept& k = *m_kept;
        const QStyle* s = style();
        if (s != k.style || font() != k.font) {
            k.sizes.clear();
            k.style = s;
            k.font = font();
            k.styleSheet = s->inherits("QStyleSheetStyle");
        }
        return !k.styleSheet;
    }

    static constexpr qsizetype kMaxKept = 1024;
    std::shared_ptr<Kept> m_kept;
};

// The view over the left edge that shows the fixed and frozen columns.
class FlexGridFrozenView : public QTableView {
public:
    explicit FlexGridFrozenView(FlexGrid* owner) : QTableView(owner), m_owner(owner) {}
    bool editing() const { return state() == EditingState; }
    bool baseEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
    {
        return QTableView::edit(index, trigger, event);
    }
    void revertEditor(QWidget* editor) { closeEditor(editor, QAbstractItemDelegate::RevertModelCache); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (pressOutsideCells(*this, *m_owner, e, m_held))
            return;
        QTableView::mousePressEvent(e);
        m_owner->followModelCurrent();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!pressOutsideCells(*this, *m_owner, e, m_held))
            QTableView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!pressOutsideCells(*this, *m_owner, e, m_held))
            QTableView::mouseReleaseEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        m_owner->m_runs.clear();
        QTableView::paintEvent(e);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        m_owner->paintMergedLines(this, option, e->region());
    }
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (!m_owner->allowEdit(index, trigger))
            return false;
        return QTableView::edit(index, trigger, event);
    }

private:
    FlexGrid* m_owner;
    bool m_held = false; // a press outside the cells
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent)
{
    m_model = new GridModel(this);
    init();
}

FlexGrid::FlexGrid(GridModel* model, QWidget* parent) : QTableView(parent), m_model(model)
{
    if (!m_model)
        m_model = new GridModel(this);
    // A model its owner keeps can go before the grid does (a form's member,
    // gone before the form's controls are hidden and deleted): the grid then
    // reads an empty model of its own, never the one gone.
    else if (m_model->parent() != this)
        connect(m_model, &QObject::destroyed, this, [this] { m_model = new GridModel(this); });
    init();
}

FlexGrid::~FlexGrid()
{
    // The delegates outlive the grid's own members by a moment (they are
    // its children): an editor closing meanwhile must not reach them.
    for (QAbstractItemView* v : std::initializer_list<QAbstractItemView*>{this, m_frozen, m_frozenTop, m_frozenCorner})
        if (auto* d = v ? dynamic_cast<FlexGridDelegate*>(v->itemDelegate()) : nullptr)
            d->detach();
}

// Asking for an overlay makes it (hidden until the grid freezes something).
QTableView* FlexGrid::frozenView() const
{
    const_cast<FlexGrid*>(this)->ensureOverlays(true, false);
    return m_frozen;
}
QTableView* FlexGrid::frozenRowsView() const
{
    const_cast<FlexGrid*>(this)->ensureOverlays(false, true);
    return m_frozenTop;
}
QTableView* FlexGrid::frozenCornerView() const
{
    const_cast<FlexGrid*>(this)->ensureOverlays(false, true);
    return m_frozenCorner;
}

QList<FlexGridFrozenView*> FlexGrid::overlays() const
{
    QList<FlexGridFrozenView*> made;
    for (FlexGridFrozenView* v : {m_frozen, m_frozenTop, m_frozenCorner})
        if (v)
            made.append(v);
    return made;
}

void FlexGrid::ensureOverlays(bool columns, bool rows)
{
    const bool makeColumns = columns && !m_frozen;
    const bool makeRows = rows && !m_frozenTop;
    if (!makeColumns && !makeRows)
        return;
    if (makeColumns) {
        m_frozen = makeOverlay();
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
    }
    if (makeRows) {
        m_frozenTop = makeOverlay();
        m_frozenCorner = makeOverlay();
        // The frozen rows scroll sideways with the grid, never up or down.
        connect(m_frozenTop->horizontalScrollBar(), &QAbstractSlider::valueChanged, horizontalScrollBar(),
                &QAbstractSlider::setValue);
        connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, m_frozenTop->horizontalScrollBar(),
                &QAbstractSlider::setValue);
    }
    connectModelHandlers();
    // Left under the top, the corner over both, all over the cells.
    const QList<FlexGridFrozenView*> all = overlays();
    viewport()->stackUnder(all.first());
    for (FlexGridFrozenView* v : all)
        v->raise();
    if (!m_applyingLayout)
        applyLayout();
}

FlexGridFrozenView* FlexGrid::makeOverlay()
{
    auto* v = new FlexGridFrozenView(this);
    v->setHorizontalHeader(new FlexGridHeader(v, dynamic_cast<const FlexGridHeader*>(horizontalHeader())));
    v->setModel(m_model);
    v->setSelectionModel(selectionModel());
    v->setItemDelegate(new FlexGridDelegate(this));
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionMode(selectionMode());
    v->setSelectionBehavior(selectionBehavior());
    v->setEditTriggers(editTriggers());
    v->setWordWrap(false);
    v->setHorizontalScrollMode(horizontalScrollMode());
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The rows as the grid has them so far.
    const int rowCount = m_model->rowCount();
    for (int q = 0; q < rowCount; ++q) {
        if (isRowHidden(q))
            v->setRowHidden(q, true);
        const int size = verticalHeader()->sectionSize(q);
        if (size != v->verticalHeader()->sectionSize(q))
            v->verticalHeader()->resizeSection(q, size);
    }
    v->horizontalHeader()->setSectionsClickable(false);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setMinimumSectionSize(1);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setFrameShape(QFrame::NoFrame);
    v->viewport()->installEventFilter(this);
    v->horizontalHeader()->viewport()->installEventFilter(this);
    ShowFocusPlace(v, this);
    v->hide();
    return v;
}

int FlexGrid::frozenRowCount() const
{
    return std::clamp(m_model->frozenRows(), 0, m_model->rowCount());
}

int FlexGrid::frozenRowsHeight() const
{
    int h = 0;
    for (int q = 0; q < frozenRowCount(); ++q)
        if (!isRowHidden(q))
            h += verticalHeader()->sectionSize(q);
    return h;
}

FlexGridFrozenView* FlexGrid::overlayFor(const QModelIndex& index) const
{
    const bool col = index.column() < frozenCount() && m_frozen && m_frozen->isVisible();
    const bool row = index.row() < frozenRowCount() && m_frozenTop && m_frozenTop->isVisible();
    if (col && row)
        return m_frozenCorner;
    if (row)
        return m_frozenTop;
    if (col)
        return m_frozen;
    return nullptr;
}

// After every view over the model has its own handlers: moving the current
// cell here makes the views look at their rows, and a view that had not yet
// taken in the new rows would count them twice. An overlay made later gets
// these connected again after its own.
void FlexGrid::connectModelHandlers()
{
    for (QMetaObject::Connection& c : m_modelHandlers)
        disconnect(c);
    m_modelHandlers[0] = connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_syncing = false;
        applyLayout();
        syncCurrentFromModel();
    });
    m_modelHandlers[1] = connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        m_syncing = false;
        if (m_model->frozenRows() > 0)
            applyLayout();
        syncCurrentFromModel();
        // The row after the one removed may be a hidden one.
        leaveHiddenRow();
    });
    m_modelHandlers[2] = connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_model->frozenRows() > 0)
            applyLayout();
        syncCurrentFromModel();
    });
}

void FlexGrid::init()
{
    // Connected before the view's own handlers, so a reset or removal the
    // view reacts to does not move the model's current cell.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_syncing = true; });
    setHorizontalHeader(new FlexGridHeader(this));
    setModel(m_model);
    connect(m_model, &GridModel::layoutSettingsChanged, this, [this] { applyLayout(); });
    connect(m_model, &GridModel::currentChanged, this, &FlexGrid::onModelCurrentChanged);

    setItemDelegate(new FlexGridDelegate(this));
    // Presses outside the cells are the grid's own (its mouse handlers).
    RowChoiceKeeper::of(*this, false)->setHow(RowChoice::One);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Whether a cell edits is the model's to say (its flags): the view only
    // names how an edit starts, so a grid whose model was made editable
    // opens its editors however the owner made it so.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultSectionSize(TwipsToPx(kDefaultColTwips));
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->viewport()->installEventFilter(this);
    ShowFocusPlace(this, this);
    // An editor left open while the grid moved comes back into view with
    // the next key, in the grid and in its frozen parts alike.
    new EditSightKeeper(
        this,
        [this](const QModelIndex& cell, const QWidget* editor, bool bring) {
            return bring ? bringIntoSight(cell) : cellInSight(cell, editor);
        },
        false);

    // Left: fixed and frozen columns; top: frozen rows; corner: both (made
    // when first needed).

    connectModelHandlers();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (m_applyingLayout)
            return;
        // The operator widened a column: the width belongs to the grid's layout.
        m_model->setColWidth(c, PxToTwips(size));
    });
    applyLayout();
}

// ---------------------------------------------------------------- pass-through

int FlexGrid::rows() const { return m_model->rows(); }
void FlexGrid::setRows(int n) { m_model->setRows(n); }
int FlexGrid::cols() const { return m_model->cols(); }
void FlexGrid::setCols(int n) { m_model->setCols(n); }
int FlexGrid::fixedRows() const { return m_model->fixedRows(); }
void FlexGrid::setFixedRows(int n) { m_model->setFixedRows(n); }
int FlexGrid::fixedCols() const { return m_model->fixedCols(); }
void FlexGrid::setFixedCols(int n) { m_model->setFixedCols(n); }
int FlexGrid::frozenCols() const { return m_model->frozenCols(); }
void FlexGrid::setFrozenCols(int n) { m_model->setFrozenCols(n); }
int FlexGrid::frozenRows() const { return m_model->frozenRows(); }
void FlexGrid::setFrozenRows(int n) { m_model->setFrozenRows(n); }
QString FlexGrid::textMatrix(int row, int col) const { return m_model->textMatrix(row, col); }
bool FlexGrid::setTextMatrix(int row, int col, const QString& text) { return m_model->setTextMatrix(row, col, text); }
int FlexGrid::addItem(const QString& text, int row) { return m_model->addItem(text, row); }
bool FlexGrid::removeItem(int row) { return m_model->removeItem(row); }
void FlexGrid::clear()
{
    m_refused.drop();
    m_model->clear();
}
void FlexGrid::setFormatString(const QString& format) { m_model->setFormatString(format); }
int FlexGrid::rowData(int row) const { return m_model->rowData(row); }
void FlexGrid::setRowData(int row, int value) { m_model->setRowData(row, value); }
bool FlexGrid::redraw() const { return m_model->redraw(); }
void FlexGrid::setRedraw(bool on) { m_model->setRedraw(on); }

void FlexGrid::setViewHeld(bool held)
{
    if (held == m_viewHeld)
        return;
    m_viewHeld = held;
    m_model->setRedraw(!held);
    if (!held && !m_syncing)
        syncCurrentFromModel();
}

// ---------------------------------------------------------------- position

int FlexGrid::row() const { return m_model->row(); }
void FlexGrid::setRow(int row) { m_model->setRow(row); }
int FlexGrid::col() const { return m_model->col(); }
void FlexGrid::setCol(int col) { m_model->setCol(col); }
void FlexGrid::setCurrentCell(int row, int col) { m_model->setCurrentCell(row, col); }

int FlexGrid::selectedRow() const
{
    const int r = m_model->row();
    return r >= m_model->fixedRows()
            && rowChosenInSight(*this, m_model->qtRow(r), [this](int c) { return colInSight(c); })
        ? r
        : -1;
}

bool FlexGrid::colInSight(int c) const
{
    if (isColumnHidden(c))
        return false;
    // Frozen columns no narrower than the grid (a window too small for even
    // their least widths) cover every scrolling cell at every scroll.
    if (c < frozenCount() || !m_frozen || !m_frozen->isVisible())
        return true;
    return m_frozen->width() < viewport()->width();
}

QList<int> FlexGrid::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel* sel = selectionModel();
    if (!sel)
        return rows;
    QSet<int> seen;
    for (const QModelIndex& i : sel->selectedIndexes()) {
        if (!colInSight(i.column()) || isRowHidden(i.row()) || seen.contains(i.row()))
            continue;
        seen.insert(i.row());
        const int r = m_model->gridRow(i.row());
        if (r >= m_model->fixedRows())
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FlexGrid::setRowChoice(RowChoice how)
{
    m_rowChoice = how;
    RowChoiceKeeper::of(*this, false)->setHow(how);
    for (FlexGridFrozenView* v : overlays())
        v->setSelectionMode(selectionMode());
}

void FlexGrid::moveByTab(bool forward)
{
    const QModelIndex to = tabTarget(forward);
    if (to.isValid() && to != currentIndex())
        m_model->setCurrentCell(m_model->gridRow(to.row()), to.column());
}

QModelIndex TabTarget(const QTableView& view, const QModelIndex& here, int first, bool forward,
                      const QList<int>& stopCols)
{
    const QAbstractItemModel* model = view.model();
    if (!model || !here.isValid() || here.model() != model)
        return here;
    const int rows = model->rowCount(view.rootIndex());
    const int cols = model->columnCount(view.rootIndex());
    first = std::max(0, std::min(first, cols));
    int q = here.row();
    int c = here.column();
    if (q >= rows || c >= cols || first >= cols)
        return here;
    for (;;) {
        if (forward) {
            c = std::max(c + 1, first);
            if (c >= cols) {
                if (++q >= rows)
                    return here;
                c = first;
            }
        } else if (--c < first) {
            if (--q < 0)
                return here;
            c = cols - 1;
        }
        if (view.isRowHidden(q) || view.isColumnHidden(c) || (!stopCols.isEmpty() && !stopCols.contains(c)))
            continue;
        const QModelIndex cell = model->index(q, c, view.rootIndex());
        if (model->flags(cell) & Qt::ItemIsEnabled)
            return cell;
    }
}

void MoveByTab(QTableView& view, bool forward)
{
    const QModelIndex here = view.currentIndex();
    const QModelIndex to = TabTarget(view, here, 0, forward);
    if (to.isValid() && to != here)
        view.setCurrentIndex(to);
}

QModelIndex FlexGrid::tabTarget(bool forward) const
{
    const int q = m_model->qtRow(m_model->row());
    const int c = m_model->col();
    if (q < 0 || q >= m_model->rowCount() || c < 0 || c >= m_model->columnCount()
        || m_model->fixedCols() >= m_model->columnCount())
        return currentIndex();
    return TabTarget(*this, m_model->index(q, c), m_model->fixedCols(), forward, m_tabStopCols);
}

void FlexGrid::followModelCurrent()
{
    const int q = m_model->qtRow(m_model->row());
    const int c = m_model->col();
    if (q < 0 || q >= m_model->rowCount() || c < 0 || c >= m_model->columnCount()
        || currentIndex() == m_model->index(q, c))
        return;
    syncCurrentFromModel();
}

int FlexGrid::topRow() const
{
    if (m_model->rowCount() <= 0)
        return -1;
    return verticalScrollBar()->value() + m_model->fixedRows();
}

void FlexGrid::setTopRow(int row)
{
    const int q = std::max(0, row - m_model->fixedRows());
    verticalScrollBar()->setValue(q);
}

int FlexGrid::shownColFor(int col) const
{
    const int n = m_model->columnCount();
    if (col < 0 || col >= n || !isColumnHidden(col))
        return col;
    for (int c = col + 1; c < n; ++c)
        if (!isColumnHidden(c))
            return c;
    for (int c = col - 1; c >= m_model->fixedCols(); --c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

void FlexGrid::leaveHiddenColumn()
{
    // A loader may leave the cursor in a hidden key column, where no line
    // is drawn chosen: an arrow key goes on from the shown column next to
    // it, as if the cursor stood there.
    const QModelIndex here = currentIndex();
    if (!here.isValid())
        return;
    const int shown = shownColFor(here.column());
    if (shown >= 0 && shown != here.column())
        selectionModel()->setCurrentIndex(m_model->index(here.row(), shown), QItemSelectionModel::NoUpdate);
}

void FlexGrid::syncCurrentFromModel()
{
    const int r = m_model->qtRow(m_model->row());
    const int c = m_model->col();
    m_syncing = true;
    if (r >= 0 && c >= 0 && c < m_model->columnCount()) {
        const QModelIndex i = m_model->index(r, c);
        QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows)
            f |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(i, f);
        if (isVisible())
            scrollTo(i);
    } else {
        selectionModel()->clear();
    }
    m_syncing = false;
}

void FlexGrid::onModelCurrentChanged(int oldRow, int oldCol, int newRow, int newCol)
{
    if (!m_syncing && !m_viewHeld)
        syncCurrentFromModel();
    emit afterRowColChange(oldRow, oldCol, newRow, newCol);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    m_model->setCurrentCell(m_model->gridRow(current.row()), current.column());
    m_syncing = false;
}

void FlexGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The view moves its current index itself; the model's stays authoritative.
    m_syncing = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

// ---------------------------------------------------------------- layout

int FlexGrid::frozenCount() const
{
    return std::min(m_model->cols(), m_model->fixedCols() + m_model->frozenCols());
}

void FlexGrid::applyLayout()
{
    const int n = m_model->columnCount();
    const int frozen = frozenCount();
    const bool rows = frozenRowCount() > 0 && n > 0;
    m_applyingLayout = true;
    ensureOverlays(frozen > 0 && n > 0, rows);
    const bool header = m_model->fixedRows() > 0;
    horizontalHeader()->setVisible(header);
    for (FlexGridFrozenView* v : overlays())
        v->horizontalHeader()->setVisible(header);
    for (int c = 0; c < n; ++c) {
        const int tw = m_model->colWidth(c);
        const int px = tw >= 0 ? TwipsToPx(tw) : horizontalHeader()->defaultSectionSize();
        const bool hidden = m_model->colHidden(c);
        setColumnHidden(c, hidden);
        if (!hidden && horizontalHeader()->sectionSize(c) != px)
            horizontalHeader()->resizeSection(c, px);
        for (FlexGridFrozenView* v : {m_frozen, m_frozenCorner}) {
            if (!v)
                continue;
            v->setColumnHidden(c, hidden || c >= frozen);
            if (!hidden && c < frozen)
                v->horizontalHeader()->resizeSection(c, px);
        }
        if (m_frozenTop) {
            m_frozenTop->setColumnHidden(c, hidden);
            if (!hidden)
                m_frozenTop->horizontalHeader()->resizeSection(c, px);
        }
    }
    if (m_frozen)
        m_frozen->setVisible(frozen > 0 && n > 0);
    if (m_frozenTop) {
        m_frozenTop->setVisible(rows);
        m_frozenCorner->setVisible(rows && frozen > 0);
    }
    m_applyingLayout = false;
    fitFrozenColumns();
    updateFrozenGeometry();
}

int FlexGrid::layoutPx(int c) const
{
    const int tw = m_model->colWidth(c);
    return tw >= 0 ? TwipsToPx(tw) : horizontalHeader()->defaultSectionSize();
}

void FlexGrid::fitFrozenColumns()
{
    if (m_fittingFrozen)
        return;
    const int n = m_model->columnCount();
    const int frozen = std::min(frozenCount(), n);
    QList<int> cols;
    QList<int> widths;
    int total = 0;
    for (int c = 0; c < frozen; ++c)
        if (!isColumnHidden(c)) {
            cols.append(c);
            widths.append(layoutPx(c));
            total += widths.last();
        }
    int firstScrolling = -1;
    for (int c = frozen; c < n && firstScrolling < 0; ++c)
        if (!isColumnHidden(c))
            firstScrolling = c;
    // Only a grid on screen knows its room; a hidden one keeps the layout's.
    int cap = -1;
    if (!cols.isEmpty() && firstScrolling >= 0 && isVisible() && m_frozen && !m_frozen->isHidden()) {
        const int room = viewport()->width();
        const int budget = std::max(0, room - std::min(layoutPx(firstScrolling), room));
        if (total > budget) {
            // The widest give way to one common width, the others keep theirs.
            QList<int> sorted = widths;
            std::sort(sorted.begin(), sorted.end(), std::greater<int>());
            int rest = total;
            for (qsizetype k = 0; k < sorted.size(); ++k) {
                rest -= sorted[k];
                const int next = k + 1 < sorted.size() ? sorted[k + 1] : 0;
                const int width = (budget - rest) / int(k + 1);
                if (width >= next) {
                    cap = width;
                    break;
                }
            }
            // Two characters at the least, even where that leaves no room.
            cap = std::max(cap, std::min(sorted.first(), 2 * fontMetrics().height()));
        }
    }
    m_fittingFrozen = true;
    const bool applying = std::exchange(m_applyingLayout, true);
    m_givenWay.clear();
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const int c = cols[i];
        const int px = cap >= 0 ? std::min(widths[i], cap) : widths[i];
        if (px < widths[i])
            m_givenWay.insert(c);
        if (horizontalHeader()->sectionSize(c) != px)
            horizontalHeader()->resizeSection(c, px);
        for (FlexGridFrozenView* v : overlays())
            if (v->horizontalHeader()->sectionSize(c) != px)
                v->horizontalHeader()->resizeSection(c, px);
    }
    m_applyingLayout = applying;
    m_fittingFrozen = false;
}

void FlexGrid::updateFrozenGeometry()
{
    if (!m_frozen && !m_frozenTop)
        return;
    const int headerH = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    int w = 0;
    for (int c = 0; c < frozenCount(); ++c)
        if (!isColumnHidden(c))
            w += columnWidth(c);
    if (m_frozen && !m_frozen->isHidden()) {
        m_frozen->horizontalHeader()->setFixedHeight(headerH);
        m_frozen->setGeometry(frameWidth(), frameWidth(), w, viewport()->height() + headerH);
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    if (!m_frozenTop || m_frozenTop->isHidden())
        return;
    // The frozen rows lie over the top of the cells, below their own header;
    // the same heights as the grid's rows.
    const int n = frozenRowCount();
    for (FlexGridFrozenView* v : {m_frozenTop, m_frozenCorner}) {
        v->horizontalHeader()->setFixedHeight(headerH);
        for (int q = 0; q < n; ++q) {
            v->setRowHidden(q, isRowHidden(q));
            if (v->verticalHeader()->sectionSize(q) != verticalHeader()->sectionSize(q))
                v->verticalHeader()->resizeSection(q, verticalHeader()->sectionSize(q));
        }
        v->verticalScrollBar()->setValue(0);
    }
    const int h = std::min(headerH + frozenRowsHeight(), viewport()->height() + headerH);
    m_frozenTop->setGeometry(frameWidth(), frameWidth(), viewport()->width(), h);
    m_frozenTop->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    if (!m_frozenCorner->isHidden()) {
        m_frozenCorner->setGeometry(frameWidth(), frameWidth(), w, h);
        m_frozenCorner->horizontalScrollBar()->setValue(0);
    }
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    fitFrozenColumns();
    updateFrozenGeometry();
}

void FlexGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    fitFrozenColumns();
    updateFrozenGeometry();
}

void FlexGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The room beside the frozen columns changes with the scroll bars too.
    fitFrozenColumns();
    updateFrozenGeometry();
}

void FlexGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        const int h = std::max(fontMetrics().height() + 6, m_rowHeightMinPx);
        verticalHeader()->setDefaultSectionSize(h);
        for (FlexGridFrozenView* v : overlays())
            v->verticalHeader()->setDefaultSectionSize(h);
        updateFrozenGeometry();
        // Texts measured in the old font would be cut in a larger one.
        refitColumns();
    }
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext || action == MovePrevious) {
        const QModelIndex to = tabTarget(action == MoveNext);
        return to != currentIndex() ? to : QModelIndex();
    }
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    const int frozenW = m_frozen && m_frozen->isVisible() ? m_frozen->width() : 0;
    if (action == MoveLeft && current.column() >= frozenCount() && frozenW > 0
        && visualRect(current).left() < frozenW) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).left()
                                        - frozenW);
    }
    return current;
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    const bool frozenCol = index.column() < frozenCount() && m_frozen && m_frozen->isVisible();
    const int frozenRows = m_frozenTop && m_frozenTop->isVisible() ? frozenRowCount() : 0;
    QTableView::scrollTo(index, hint);
    // Frozen columns and rows are always in view: only the other direction scrolls.
    if (frozenCol)
        horizontalScrollBar()->setValue(h);
    if (index.row() < frozenRows)
        verticalScrollBar()->setValue(v);
    else if (frozenRows > 0 && visualRect(index).top() < frozenRowsHeight())
        verticalScrollBar()->setValue(std::max(0, index.row() - frozenRows));
    if (frozenCol)
        return;
    const int frozenW = m_frozen && m_frozen->isVisible() ? m_frozen->width() : 0;
    if (frozenW > 0 && visualRect(index).left() < frozenW)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(index).left() - frozenW);
}

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= m_model->cols())
        return -1;
    const int tw = m_model->colWidth(col);
    return tw >= 0 ? tw : PxToTwips(horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int col, int twips) { m_model->setColWidth(col, twips); }

void FlexGrid::autoSize(int col1, int col2)
{
    if (col2 < 0) col2 = col1;
    if (col1 > col2) std::swap(col1, col2);
    col1 = std::max(0, col1);
    col2 = std::min(col2, m_model->cols() - 1);
    if (col1 > col2)
        return;
    const QFontMetrics cellFm(font());
    const QFontMetrics headFm(horizontalHeader()->font());
    auto widest = [](const QFontMetrics& fm, QStringView s) {
        int w = 0;
        for (const QStringView line : s.tokenize(u'\n'))
            w = std::max(w, fm.horizontalAdvance(QString::fromRawData(line.data(), line.size())));
        return w;
    };
    const int rows = m_model->rows();
    const int fixed = std::min(m_model->fixedRows(), rows);
    // Rows before middleFrom and from middleTo on are measured all; of the
    // rows between, only each column's longest texts.
    const int middleFrom = std::min(rows, fixed + kAutoSizeEdgeRows);
    const int middleTo = std::max(middleFrom, rows - kAutoSizeEdgeRows);
    const int cols = col2 - col1 + 1;
    // Every column's longest texts in one pass over the rows, row by row as
    // the grid keeps them. (length, row), shortest first.
    std::vector<std::vector<std::pair<int, int>>> longest(cols);
    for (auto& l : longest)
        l.reserve(kAutoSizeLongest + 1);
    const auto shorter = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first > b.first; };
    std::vector<int> lengths(cols);
    // A text no longer than its column's floor cannot be among the longest:
    // empty ones never, and once a column has its count, none that is not
    // longer than the shortest kept (the earlier row keeps its place).
    std::vector<int> floor(cols, 0);
    for (int r = middleFrom; r < middleTo; ++r) {
        m_model->textLengths(r, col1, col2, lengths.data());
        for (int k = 0; k < cols; ++k) {
            const int n = lengths[k];
            if (n <= floor[k])
                continue;
            auto& l = longest[k];
            l.emplace_back(n, r);
            std::push_heap(l.begin(), l.end(), shorter);
            if (int(l.size()) > kAutoSizeLongest) {
                std::pop_heap(l.begin(), l.end(), shorter);
                l.pop_back();
            }
            if (int(l.size()) == kAutoSizeLongest)
                floor[k] = l.front().first;
        }
    }
    for (int c = col1; c <= col2; ++c) {
        int w = 0;
        // A text met again in the grid's font has its width already.
        QSet<QStringView> measured;
        auto measure = [&](int r) {
            const QStringView t = m_model->cellView(r, c);
            if (t.isEmpty())
                return;
            // What the cell draws of a long text (see the delegate).
            const QString cut = t.size() > kLineChars ? LineText(t.first(kLineChars + 1).toString()) : QString();
            const QStringView shown = cut.isEmpty() ? t : QStringView(cut);
            if (m_model->hasCellFont(r, c)) {
                w = std::max(w, widest(QFontMetrics(m_model->cellFont(r, c)), shown));
            } else if (r < fixed) {
                w = std::max(w, widest(headFm, shown));
            } else if (!measured.contains(t)) {
                measured.insert(t);
                w = std::max(w, widest(cellFm, shown));
            }
        };
        for (int r = 0; r < middleFrom; ++r)
            measure(r);
        for (int r = middleTo; r < rows; ++r)
            measure(r);
        for (const auto& l : longest[c - col1])
            measure(l.second);
        const int twips = PxToTwips(w + 12);
        m_model->setColWidth(c, twips);
        m_fittedTwips.insert(c, twips);
    }
}

void FlexGrid::refitColumns()
{
    QList<int> fitted;
    for (auto it = m_fittedTwips.cbegin(); it != m_fittedTwips.cend(); ++it)
        if (it.key() < m_model->cols() && m_model->colWidth(it.key()) == it.value())
            fitted.append(it.key());
    m_fittedTwips.clear();
    std::sort(fitted.begin(), fitted.end());
    // Neighbouring columns in one pass over the rows.
    for (qsizetype i = 0; i < fitted.size();) {
        qsizetype j = i;
        while (j + 1 < fitted.size() && fitted[j + 1] == fitted[j] + 1)
            ++j;
        autoSize(fitted[i], fitted[j]);
        i = j + 1;
    }
}

int FlexGrid::rowHeight(int row) const
{
    if (row < 0 || row >= m_model->rows())
        return -1;
    if (row < m_model->fixedRows())
        return PxToTwips(horizontalHeader()->height());
    const int q = m_model->qtRow(row);
    return PxToTwips(q >= 0 ? verticalHeader()->sectionSize(q) : verticalHeader()->defaultSectionSize());
}

void FlexGrid::setRowHeight(int row, int twips)
{
    const int px = std::max(1, TwipsToPx(twips));
    if (row >= 0 && row < m_model->fixedRows()) {
        horizontalHeader()->setMinimumHeight(px);
        updateFrozenGeometry();
        return;
    }
    const int q = m_model->qtRow(row);
    if (q < 0)
        return;
    verticalHeader()->resizeSection(q, px);
    for (FlexGridFrozenView* v : overlays())
        v->verticalHeader()->resizeSection(q, px);
    updateFrozenGeometry();
}

int FlexGrid::rowHeightMin() const { return PxToTwips(m_rowHeightMinPx); }

void FlexGrid::setRowHeightMin(int twips)
{
    m_rowHeightMinPx = std::max(0, TwipsToPx(twips));
    QList<QHeaderView*> headers{verticalHeader()};
    for (FlexGridFrozenView* v : overlays())
        headers.append(v->verticalHeader());
    for (QHeaderView* h : headers) {
        h->setMinimumSectionSize(std::max(1, m_rowHeightMinPx));
        h->setDefaultSectionSize(std::max(fontMetrics().height() + 6, m_rowHeightMinPx));
    }
    horizontalHeader()->setMinimumHeight(m_rowHeightMinPx);
    updateFrozenGeometry();
}

void FlexGrid::setWholeRowSelection(bool on)
{
    const auto b = on ? SelectRows : SelectItems;
    setSelectionBehavior(b);
    for (FlexGridFrozenView* v : overlays())
        v->setSelectionBehavior(b);
    syncCurrentFromModel();
}

bool FlexGrid::wholeRowSelection() const { return selectionBehavior() == SelectRows; }

void FlexGrid::setEditable(bool on)
{
    m_model->setEditable(on);
}

bool FlexGrid::editable() const { return m_model->editable(); }

void FlexGrid::setGridRowHidden(int row, bool hidden)
{
    const int q = m_model->qtRow(row);
    if (q < 0)
        return;
    setRowHidden(q, hidden);
    for (FlexGridFrozenView* v : overlays())
        v->setRowHidden(q, hidden);
    updateFrozenGeometry();
    if (hidden && row == m_model->row())
        leaveHiddenRow();
}

void FlexGrid::leaveHiddenRow()
{
    const int here = m_model->qtRow(m_model->row());
    const int rowCount = m_model->rowCount();
    if (here < 0 || here >= rowCount || !isRowHidden(here))
        return;
    const int c = std::max(0, m_model->col());
    if (m_rowChoice != RowChoice::One) {
        // The rows the operator chose that are still shown stay chosen; the
        // cursor goes to the next of them, else the last above.
        const QList<int> chosen = selectedRows();
        if (!chosen.isEmpty()) {
            const int r = m_model->row();
            const auto after = std::upper_bound(chosen.cbegin(), chosen.cend(), r);
            const int to = after != chosen.cend() ? *after : chosen.last();
            m_syncing = true;
            m_model->setCurrentCell(to, c);
            selectionModel()->setCurrentIndex(m_model->index(m_model->qtRow(to), c), QItemSelectionModel::NoUpdate);
            m_syncing = false;
            return;
        }
    }
    int to = -1;
    for (int q = here + 1; q < rowCount && to < 0; ++q)
        if (!isRowHidden(q))
            to = q;
    for (int q = here - 1; q >= 0 && to < 0; --q)
        if (!isRowHidden(q))
            to = q;
    if (to >= 0)
        m_model->setCurrentCell(m_model->gridRow(to), c);
}

bool FlexGrid::gridRowHidden(int row) const
{
    const int q = m_model->qtRow(row);
    return q >= 0 && isRowHidden(q);
}

bool FlexGrid::isEditing() const
{
    if (state() == EditingState)
        return true;
    for (FlexGridFrozenView* v : overlays())
        if (v->editing())
            return true;
    return false;
}

void FlexGrid::cancelEdit()
{
    m_refused.drop();
    m_refusals.withdraw();
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    for (FlexGridFrozenView* v : overlays())
        if (QWidget* editor = v->indexWidget(v->currentIndex()))
            v->revertEditor(editor);
}

bool FlexGrid::allowEdit(const QModelIndex& index, EditTrigger trigger)
{
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsEditable))
        return true; // nothing will be edited; the base decides
    if (trigger != AllEditTriggers && !(editTriggers() & trigger))
        return true;
    // A refused edit opened again comes back into view too (see below).
    if (m_refused.reopening()) {
        bringIntoSight(index);
        return true;
    }
    // The operator stays in the cell whose refused edit stands: no other
    // cell opens its editor meanwhile (a double click elsewhere, queued
    // while the refusal was said), it would be taken on the way back.
    if (m_refused.stands() && !m_refused.isCell(index))
        return false;
    // The operator types into the cell he sees: one scrolled away (by the
    // scroll bars or the wheel, the cursor left where it was) comes back
    // into view first, and one that cannot be seen at all (a window too
    // small beside the frozen columns, a key column of no width) takes no
    // edit. The owner is asked all the same, so a column it never lets
    // anyone edit still says so.
    const bool inSight = bringIntoSight(index);
    bool cancel = false;
    emit beforeEdit(m_model->gridRow(index.row()), index.column(), cancel);
    return !cancel && inSight;
}

bool FlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!allowEdit(index, trigger))
        return false;
    FlexGridFrozenView* over = index.isValid() ? overlayFor(index) : nullptr;
    if (over && (m_model->flags(index) & Qt::ItemIsEditable)
        && (trigger == AllEditTriggers || (editTriggers() & trigger)))
        return over->baseEdit(index, trigger, event); // the editor must lie over the frozen view
    return QTableView::edit(index, trigger, event);
}

bool FlexGrid::bringIntoSight(const QModelIndex& index)
{
    // A grid not on screen (made and filled, never shown) has no sight to
    // keep: its cells are written as the owner asks.
    if (!isVisible())
        return true;
    if (isColumnHidden(index.column()) || isRowHidden(index.row()))
        return false;
    scrollTo(index);
    return cellInSight(index);
}

bool FlexGrid::cellInSight(const QModelIndex& index, const QWidget* editor) const
{
    if (!isVisible())
        return true;
    if (isColumnHidden(index.column()) || isRowHidden(index.row()))
        return false;
    // The part of the view the cell is drawn in that nothing lies over.
    const QTableView* view = this;
    if (FlexGridFrozenView* over = overlayFor(index))
        view = over;
    QRect room = view->viewport()->rect();
    const bool frozenCols = m_frozen && m_frozen->isVisible();
    const bool frozenRows = m_frozenTop && m_frozenTop->isVisible();
    if (view == this || view == m_frozen) {
        if (frozenRows)
            room.setTop(frozenRowsHeight());
        room.setBottom(std::min(room.bottom(), viewport()->height() - 1));
    }
    if ((view == this || view == m_frozenTop) && frozenCols)
        room.setLeft(m_frozen->width());
    return editor ? editorSeen(drawnIn(*view, *editor), room) : cellSeen(view->visualRect(index), room);
}

// ---------------------------------------------------------------- merging

void FlexGrid::setMergeCells(bool on)
{
    if (m_mergeCells == on)
        return;
    m_mergeCells = on;
    redrawMerged();
}

void FlexGrid::setMergeCol(int col, bool on)
{
    if (col < 0 || m_mergeCols.contains(col) == on)
        return;
    if (on)
        m_mergeCols.insert(col);
    else
        m_mergeCols.remove(col);
    redrawMerged();
}

void FlexGrid::redrawMerged()
{
    m_runs.clear();
    viewport()->update();
    for (FlexGridFrozenView* v : overlays())
        v->viewport()->update();
}

std::pair<int, int> FlexGrid::mergedRun(int qtRow, int col) const
{
    const int rowCount = m_model->rowCount();
    if (!m_mergeCells || !m_mergeCols.contains(col) || qtRow < 0 || qtRow >= rowCount)
        return {qtRow, qtRow};
    // A view paints line by line: the run found for the line above holds
    // this one too, mostly.
    const auto known = m_runs.constFind(col);
    if (known != m_runs.cend() && known->first <= qtRow && qtRow <= known->second && known->second < rowCount)
        return *known;
    const int fixed = m_model->fixedRows();
    const QStringView text = m_model->cellView(qtRow + fixed, col);
    int first = qtRow;
    while (first > 0 && m_model->cellView(first - 1 + fixed, col) == text)
        --first;
    int last = qtRow;
    while (last + 1 < rowCount && m_model->cellView(last + 1 + fixed, col) == text)
        ++last;
    m_runs.insert(col, {first, last});
    return {first, last};
}

void FlexGrid::paintMergedLines(QTableView* view, const QStyleOptionViewItem& option, const QRegion& region)
{
    const int rowCount = m_model->rowCount();
    if (!m_mergeCells || m_mergeCols.isEmpty() || !view->showGrid() || rowCount == 0)
        return;
    const int top = view->rowAt(0);
    if (top < 0)
        return;
    int bottom = view->rowAt(view->viewport()->height() - 1);
    if (bottom < 0)
        bottom = rowCount - 1;
    QPainter painter(view->viewport());
    painter.setClipRegion(region);
    for (const int col : std::as_const(m_mergeCols)) {
        if (col >= m_model->columnCount() || view->isColumnHidden(col))
            continue;
        const int x = view->columnViewportPosition(col);
        const int w = view->columnWidth(col) - 1; // the column's own grid line stays
        for (int q = top; q <= bottom; ++q) {
            if (view->isRowHidden(q))
                continue;
            int next = q + 1;
            while (next < rowCount && view->isRowHidden(next))
                ++next;
            if (next >= rowCount || mergedRun(q, col).second < next)
                continue;
            // The line under this line's part, drawn over as the cell's.
            const int y = view->rowViewportPosition(q);
            const int h = view->rowHeight(q);
            const QRect line(x, y + h - 1, w, 1);
            if (!region.intersects(line))
                continue;
            const QModelIndex index = m_model->index(q, col);
            QStyleOptionViewItem o = option;
            o.rect = QRect(x, y, w, h);
            if (view->selectionModel() && view->selectionModel()->isSelected(index))
                o.state |= QStyle::State_Selected;
            if (o.state & QStyle::State_Enabled) {
                if (!(m_model->flags(index) & Qt::ItemIsEnabled))
                    o.state &= ~QStyle::State_Enabled;
                o.palette.setCurrentColorGroup(o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled);
            }
            painter.save();
            painter.setClipRect(line, Qt::IntersectClip);
            // A cell without a back colour of its own shows the view's.
            painter.fillRect(line, view->viewport()->palette().brush(view->viewport()->backgroundRole()));
            view->itemDelegateForIndex(index)->paint(&painter, o, index);
            painter.restore();
        }
    }
}

void FlexGrid::paintEvent(QPaintEvent* e)
{
    m_runs.clear();
    QTableView::paintEvent(e);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    paintMergedLines(this, option, e->region());
}

void FlexGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // A changed text can join or part merged cells beside it.
    if (!m_mergeCells || !topLeft.isValid() || !bottomRight.isValid())
        return;
    for (const int col : std::as_const(m_mergeCols))
        if (topLeft.column() <= col && col <= bottomRight.column()) {
            redrawMerged();
            return;
        }
}

// ---------------------------------------------------------------- look

void FlexGrid::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

void FlexGrid::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

QColor FlexGrid::backColor() const { return palette().color(QPalette::Base); }

void FlexGrid::setBackColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

QColor FlexGrid::foreColor() const { return palette().color(QPalette::Text); }

void FlexGrid::setForeColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void FlexGrid::setAutoSearch(bool on)
{
    m_autoSearch = on;
    m_searchText.clear();
}

bool FlexGrid::incrementalSearch(const QString& text)
{
    if (!m_searchClock.isValid() || m_searchClock.elapsed() > kSearchForgetMs)
        m_searchText.clear();
    m_searchClock.restart();
    m_searchText += text;
    const int col = m_model->col() >= 0 ? m_model->col() : 0;
    const int r = m_model->findRow(m_searchText, col, -1, false, false);
    if (r < 0)
        return false;
    m_model->setRow(r);
    return true;
}

void FlexGrid::keyboardSearch(const QString&) { }

// ---------------------------------------------------------------- events

namespace {
int buttonCodeOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shiftCodeOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    // A key a cell's editor passed on (Enter that took its edit, an arrow)
    // is the editor's: the owner's key handling is for the grid's own keys,
    // or the Enter that took a value would go on as Enter on the grid too
    // (sent on as a Tab, out of the grid onto a button).
    const QWidget* focus = QApplication::focusWidget();
    const bool editorsKey
        = focus && focus != this && isAncestorOf(focus) && !qobject_cast<const QAbstractItemView*>(focus);
    int code = editorsKey ? 0 : KeyCodeOf(e);
    if (code) {
        emit keyDown(code, ShiftMaskOf(e));
        if (code == 0) {
            e->accept();
            return;
        }
    }
    int ch = editorsKey ? 0 : CharCodeOf(e);
    if (ch) {
        emit keyPress(ch);
        if (ch == 0) {
            e->accept();
            return;
        }
    }
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    if (tab && (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier)) {
        // Ctrl+Tab leaves a control that takes Tab itself, a grid among them.
        e->accept();
        QAbstractScrollArea::focusNextPrevChild(forward);
        return;
    }
    if (tab && tabKeyNavigation() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QModelIndex to = tabTarget(forward);
        if (!to.isValid() || to == currentIndex()) {
            // At the grid's end, or no cell to go to: on to the next control.
            e->ignore();
            return;
        }
        moveByTab(forward);
        e->accept();
        return;
    }
    if (state() != EditingState && actByKey(e)) {
        e->accept();
        return;
    }
    const bool typed = ch >= 32 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && state() != EditingState) {
        if (m_autoSearch) {
            incrementalSearch(e->text());
            e->accept();
            return;
        }
        if (!editable()) {
            // The list has no typing search of its own unless asked for.
            e->accept();
            return;
        }
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (state() != EditingState)
            leaveHiddenColumn();
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
    followModelCurrent();
}

bool FlexGrid::actByKey(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool enterKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool enter = enterKey && mods == Qt::NoModifier;
    const bool heading = enterKey && mods == Qt::ControlModifier;
    const bool f8 = e->key() == Qt::Key_F8 && mods == Qt::NoModifier;
    const bool menu = (e->key() == Qt::Key_Menu && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        || (e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!enter && !f8 && !menu && !heading)
        return false;
    const int r = m_model->row();
    const int c = m_model->col();
    const QModelIndex here = currentIndex();
    if (menu) {
        static const QMetaMethod down = QMetaMethod::fromSignal(&FlexGrid::mouseDown);
        if (!isSignalConnected(down))
            return false;
        // At the current cell, where the right button would have pressed it.
        const QRect cell = here.isValid() ? visualRect(here) : QRect();
        const QPoint at = viewport()->mapToGlobal(
            cell.isValid() && viewport()->rect().intersects(cell) ? cell.center() : viewport()->rect().center());
        const int shift = shiftCodeOf(mods & ~Qt::ShiftModifier);
        return actLater([this, r, c, shift, at] {
            m_mouseRow = r;
            m_mouseCol = c;
            emit mouseDown(2, shift, at);
        });
    }
    static const QMetaMethod dbl = QMetaMethod::fromSignal(&FlexGrid::dblClick);
    static const QMetaMethod clk = QMetaMethod::fromSignal(&FlexGrid::click);
    if (heading) {
        // The click on the current column's heading (a list sorted by it).
        if (m_model->fixedRows() < 1 || c < 0 || !isSignalConnected(clk))
            return false;
        return actLater([this, c] {
            m_mouseRow = 0;
            m_mouseCol = c;
            emit click();
        });
    }
    // Enter or F8 acts on a data row as the mouse does there.
    if (r < m_model->fixedRows() || r >= m_model->rows() || c < 0)
        return false;
    const bool hasDbl = isSignalConnected(dbl);
    if (!hasDbl && (f8 || !isSignalConnected(clk)))
        return false;
    return actLater([this, r, c, hasDbl] {
        // The cell the key was pressed on, as the mouse's is under the pointer.
        if (m_model->row() != r || m_model->col() != c)
            return;
        m_mouseRow = r;
        m_mouseCol = c;
        if (hasDbl)
            emit dblClick();
        else
            emit click();
    });
}

namespace {
// The windows on screen a key's act may have opened (no pop-up or tip).
QList<QWidget*> shownWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            out.append(w);
    return out;
}
} // namespace

bool FlexGrid::actLater(std::function<void()> act)
{
    // One act per press: not while the last press's act is still to come or
    // under way (a box it showed is up), nor while a window it opened is up.
    // Keys queued meanwhile (a second Enter, a busy console) find the grid
    // as it was and would do it all again.
    if (m_keyActPending)
        return true;
    for (const QPointer<QWidget>& w : std::as_const(m_keyActWindows))
        if (w && w->isVisible())
            return true;
    m_keyActPending = true;
    m_keyActWindows.clear();
    // After the key's own step, as a click's handler runs after the click:
    // what it opens (a picker, a form, a wait on the store) runs outside it.
    QMetaObject::invokeMethod(
        this,
        [this, act = std::move(act)] {
            const QList<QWidget*> before = shownWindows();
            const QPointer<FlexGrid> alive(this);
            act();
            if (!alive)
                return;
            m_keyActPending = false;
            for (QWidget* w : shownWindows())
                if (!before.contains(w))
                    m_keyActWindows.append(w);
        },
        Qt::QueuedConnection);
    return true;
}

void FlexGrid::tabOn(bool forward)
{
    const QModelIndex to = tabTarget(forward);
    if (to.isValid() && to != currentIndex())
        m_model->setCurrentCell(m_model->gridRow(to.row()), to.column());
    else
        QAbstractScrollArea::focusNextPrevChild(forward);
}

bool FlexGrid::focusNextPrevChild(bool next)
{
    // Between edits a grid that moves by Tab only in its edits gives the
    // focus on to the next control.
    if (m_tabOnlyInEdits && !m_tabFromEditor && tabKeyNavigation())
        return QAbstractScrollArea::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

void FlexGrid::trackMouse(const QPoint& viewportPos)
{
    const QModelIndex i = indexAt(viewportPos);
    m_mouseRow = i.isValid() ? m_model->gridRow(i.row()) : -1;
    m_mouseCol = i.isValid() ? i.column() : -1;
}


void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    m_inDoubleClick = false;
    trackMouse(e->position().toPoint());
    emit mouseDown(buttonCodeOf(e->button()), shiftCodeOf(e->modifiers()), e->globalPosition().toPoint());
    if (m_rightPressKeepsCurrent && e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    if (pressOutsideCells(*this, *this, e, m_pressBelowRows)) {
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    followModelCurrent();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    if (!pressOutsideCells(*this, *this, e, m_pressBelowRows))
        QTableView::mouseMoveEvent(e);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressOutsideCells(*this, *this, e, m_pressBelowRows)) {
        m_inDoubleClick = false;
        e->accept();
        return;
    }
    QTableView::mouseReleaseEvent(e);
    if (m_inDoubleClick) {
        m_inDoubleClick = false;
        return;
    }
    // A click acts on the row under the pointer: below the rows (or right of
    // the columns) there is none, and the row clicked last is not clicked again.
    if (e->button() == Qt::LeftButton && m_mouseRow >= 0)
        emit click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    trackMouse(e->position().toPoint());
    m_inDoubleClick = true;
    QTableView::mouseDoubleClickEvent(e);
    // A double click acts on the cell under the pointer: none below the
    // rows, and the cell it lands on is the current one when it acts.
    if (e->button() != Qt::LeftButton || m_mouseRow < 0)
        return;
    if (m_mouseRow != row() || m_mouseCol != col())
        setCurrentCell(m_mouseRow, m_mouseCol);
    emit dblClick();
}

bool FlexGrid::eventFilter(QObject* o, QEvent* e)
{
    FlexGridFrozenView* cellsOf = nullptr;
    bool overlayHeader = false;
    {
        for (FlexGridFrozenView* v : overlays()) {
            if (o == v->viewport())
                cellsOf = v;
            else if (o == v->horizontalHeader()->viewport())
                overlayHeader = true;
        }
    }
    const bool frozenCells = cellsOf != nullptr;
    const bool header = o == horizontalHeader()->viewport() || overlayHeader;
    if (!frozenCells && !header)
        return QTableView::eventFilter(o, e);
    auto* me = dynamic_cast<QMouseEvent*>(e);
    if (me && e->type() == QEvent::MouseButtonPress && me->button() != Qt::LeftButton) {
        emit mouseDown(buttonCodeOf(me->button()), shiftCodeOf(me->modifiers()), me->globalPosition().toPoint());
        // The overlay's own press would move the shared current cell.
        if (frozenCells && m_rightPressKeepsCurrent && me->button() == Qt::RightButton)
            return true;
    }
    if (!me || me->button() != Qt::LeftButton)
        return QTableView::eventFilter(o, e);
    const QPoint p = me->position().toPoint();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        m_inDoubleClick = false;
        emit mouseDown(1, shiftCodeOf(me->modifiers()), me->globalPosition().toPoint());
        if (frozenCells) {
            const QModelIndex i = cellsOf->indexAt(p);
            m_mouseRow = i.isValid() ? m_model->gridRow(i.row()) : -1;
            m_mouseCol = i.isValid() ? i.column() : -1;
        } else {
            auto* h = static_cast<QHeaderView*>(o->parent());
            m_mouseRow = 0;
            m_mouseCol = h->logicalIndexAt(p);
        }
        setFocus(Qt::MouseFocusReason);
        break;
    case QEvent::MouseButtonRelease:
        if (m_inDoubleClick)
            m_inDoubleClick = false;
        else if (m_mouseRow >= 0)
            emit click();
        break;
    case QEvent::MouseButtonDblClick:
        m_inDoubleClick = true;
        emit dblClick();
        break;
    default:
        break;
    }
    return QTableView::eventFilter(o, e);
}

// ---------------------------------------------------------------- where the keys are

// The grid that holds the focus shows it, whatever brought the focus there
// (the style frames the current cell only after a Tab, and faintly, in the
// colour of the row drawn chosen): a frame round its current cell, or, with
// no cell drawn current (an empty grid), round the whole of its cells' area.
// With the focus elsewhere nothing of it is drawn. Drawn over what the view
// drew, in each view a grid shows its cells in.
class FocusPlace : public QObject {
public:
    FocusPlace(QTableView* view, QTableView* owner)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_owner(owner)
    {
        setObjectName(QStringLiteral("focusPlace"));
        m_viewport->installEventFilter(this);
        if (view == owner)
            view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The views are not asked while their events are merely passed on:
        // other events reach the filter while a view is being taken down.
        if (o == m_viewport && e->type() == QEvent::Paint && !m_painting) {
            m_painting = true;
            QCoreApplication::sendEvent(m_viewport, e); // the view's own drawing first
            m_painting = false;
            draw();
            return true;
        }
        if (o == m_owner && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
            // The view updates its own cells; the views over its edges too.
            for (QTableView* v : m_owner->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
                v->viewport()->update();
        }
        return QObject::eventFilter(o, e);
    }

private:
    void draw() const
    {
        if (!m_owner->hasFocus() && !m_owner->viewport()->hasFocus())
            return;
        const QModelIndex current = m_owner->currentIndex();
        const bool cellShown
            = current.isValid() && !m_owner->isRowHidden(current.row()) && !m_owner->isColumnHidden(current.column());
        const QPalette& palette = m_view->palette();
        QPainter painter(m_viewport);
        if (!cellShown) {
            if (m_view == m_owner)
                frame(painter, m_viewport->rect(), palette.color(QPalette::Highlight));
            return;
        }
        if (m_view->isRowHidden(current.row()) || m_view->isColumnHidden(current.column()))
            return; // not in this part of the grid
        const int line = m_view->showGrid() ? 1 : 0;
        const QRect cell = m_view->visualRect(current).adjusted(0, 0, -line, -line);
        if (!cell.isValid() || !m_viewport->rect().intersects(cell))
            return;
        const bool chosen = m_view->selectionModel() && m_view->selectionModel()->isSelected(current);
        frame(painter, cell, palette.color(chosen ? QPalette::HighlightedText : QPalette::Highlight));
    }

    static void frame(QPainter& painter, const QRect& r, const QColor& color)
    {
        constexpr int kWidth = 2;
        if (r.width() <= 2 * kWidth || r.height() <= 2 * kWidth) {
            painter.fillRect(r, color);
            return;
        }
        painter.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), color);
        painter.fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), color);
        painter.fillRect(QRect(r.left(), r.top(), kWidth, r.height()), color);
        painter.fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), color);
    }

    QTableView* m_view;
    QWidget* m_viewport;
    QTableView* m_owner;
    bool m_painting = false;
};

static void ShowFocusPlace(QTableView* view, QTableView* owner)
{
    if (!view->findChild<FocusPlace*>(QStringLiteral("focusPlace"), Qt::FindDirectChildrenOnly))
        new FocusPlace(view, owner);
}
