/*
 * Sizes a grid's columns and rows to their largest children and places each child in its cell.
 * MeasureOverride computes the sizes and positions, and ArrangeOverride only reads them, so it
 * relies on a measure made after the last change of counts or cells. Cells are kept in a map keyed
 * by the child's address, apart from the columns and rows.
 */
#include "game/ui/panels/GridPanelWidget.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Game
{
    using Engine::Point2;
    using Engine::Vector2;

    namespace
    {
        template <typename T> void Resize(std::vector<T>& list, std::int32_t count)
        {
            // The check comes before the cast, which would turn a negative count into a huge one,
            // and before the list is changed. A count of 0 is accepted and leaves no valid cell.
            if (count < 0 || count > GridPanelWidget::MaxCount)
                throw Engine::ArgumentOutOfRangeException("The number of grid columns or rows is out of range.");
            list.resize(static_cast<size_t>(count));
        }
    } // namespace

    // One column and one row make the default cell (0, 0) valid from the start.
    GridPanelWidget::GridPanelWidget()
    {
        ColumnsCount(1);
        RowsCount(1);
    }

    void GridPanelWidget::ColumnsCount(std::int32_t value)
    {
        Resize(columns, value);
    }

    void GridPanelWidget::RowsCount(std::int32_t value)
    {
        Resize(rows, value);
    }

    void GridPanelWidget::SetCell(WidgetBase& widget, Point2 cell)
    {
        if (auto* grid = dynamic_cast<GridPanelWidget*>(widget.ParentWidget()))
            grid->SetWidgetCell(widget, cell);
    }

    Point2 GridPanelWidget::GetWidgetCell(const WidgetBase& widget) const
    {
        auto it = cellPositions.find(&widget);
        return it == cellPositions.end() ? Point2(0, 0) : it->second;
    }

    void GridPanelWidget::SetWidgetCell(const WidgetBase& widget, Point2 cell)
    {
        // The cell is not checked here but at each measure and arrange, so it may be set before
        // the grid has been given enough columns and rows.
        cellPositions[&widget] = cell;
    }

    bool GridPanelWidget::IsCellValid(Point2 cell) const
    {
        return cell.X >= 0 && cell.X < ColumnsCount() && cell.Y >= 0 && cell.Y < RowsCount();
    }

    void GridPanelWidget::WidgetRemoved(WidgetBase& widget)
    {
        cellPositions.erase(&widget);
    }

    void GridPanelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        // The loop below only ever raises the sizes, so without this reset a column could never
        // shrink.
        for (Column& column : columns)
            column.Size = 0.0f;
        for (Row& row : rows)
            row.Size = 0.0f;
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            // Invisible children count too.
            WidgetBase& child = *children[i];
            Vector2 margin = child.Margin();
            child.Measure(Vector2::Max(Vector2(0.0f, 0.0f), parentAvailableSize - 2.0f * margin));
            Point2 cell = GetWidgetCell(child);
            // A child outside the grid is still measured, as ArrangeOverride places it too, but it
            // adds nothing to any column or row.
            if (!IsCellValid(cell))
                continue;
            Vector2 desired = child.ParentDesiredSize();
            Column& column = columns[static_cast<size_t>(cell.X)];
            Row& row = rows[static_cast<size_t>(cell.Y)];
            // Both margins count: children 40 wide with margin 5 and 55 wide with none need 50 and
            // 55, so the column takes 55.
            column.Size = std::max(column.Size, desired.X + 2.0f * margin.X);
            row.Size = std::max(row.Size, desired.Y + 2.0f * margin.Y);
        }
        // Each position is the sum of the sizes before it: widths 50 and 60 start at 0 and 50, and
        // the grid asks for 110.
        float x = 0.0f;
        for (Column& column : columns)
        {
            column.Position = x;
            x += column.Size;
        }
        float y = 0.0f;
        for (Row& row : rows)
        {
            row.Position = y;
            y += row.Size;
        }
        DesiredSize(Vector2(x, y));
    }

    void GridPanelWidget::ArrangeOverride()
    {
        WidgetList& children = Children();
        for (std::int32_t i = 0; i < children.Count(); ++i)
        {
            WidgetBase& child = *children[i];
            Point2 cell = GetWidgetCell(child);
            if (IsCellValid(cell))
            {
                const Column& column = columns[static_cast<size_t>(cell.X)];
                const Row& row = rows[static_cast<size_t>(cell.Y)];
                ArrangeChildWidgetInCell(Vector2(column.Position, row.Position),
                                         Vector2(column.Position + column.Size, row.Position + row.Size), child);
            }
            else
                ArrangeChildWidgetInCell(Vector2(0.0f, 0.0f), ActualSize(), child);
        }
    }
} // namespace Game
