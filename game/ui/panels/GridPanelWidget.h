#pragma once

#include "engine/math/Point2.h"
#include "game/ui/ContainerWidget.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Game
{
    // Places children in the cells of a grid whose column widths and row heights are the largest
    // needs of the children in them (measured, never stretched to the panel). A child's cell is set
    // by layouts through the attached setter SetCell; a child without one is in cell (0, 0), and a
    // child in a cell outside the grid is placed over the whole panel.
    class GridPanelWidget : public ContainerWidget
    {
    public:
        struct Column
        {
            float Position = 0.0f;
            float Size = 0.0f;
        };
        struct Row
        {
            float Position = 0.0f;
            float Size = 0.0f;
        };

        // More columns or rows than this are refused: a layout cannot make the grid allocate without
        // bound.
        static constexpr std::int32_t MaxCount = 4096;

        GridPanelWidget();

        std::int32_t ColumnsCount() const { return static_cast<std::int32_t>(columns.size()); }
        // Keeps the first existing columns and appends empty ones; negative (or above MaxCount) is an
        // ArgumentOutOfRangeException.
        void ColumnsCount(std::int32_t value);
        std::int32_t RowsCount() const { return static_cast<std::int32_t>(rows.size()); }
        void RowsCount(std::int32_t value);
        const std::vector<Column>& Columns() const { return columns; }
        const std::vector<Row>& Rows() const { return rows; }

        // The attached setter of the grid cell (X column, Y row): passed to the widget's parent when
        // that is a grid, ignored otherwise.
        static void SetCell(WidgetBase& widget, Engine::Point2 cell);
        Engine::Point2 GetWidgetCell(const WidgetBase& widget) const;
        void SetWidgetCell(const WidgetBase& widget, Engine::Point2 cell);
        bool IsCellValid(Engine::Point2 cell) const;

        // A widget that leaves the grid forgets its cell.
        void WidgetRemoved(WidgetBase& widget) override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;

    private:
        std::vector<Column> columns;
        std::vector<Row> rows;
        std::unordered_map<const WidgetBase*, Engine::Point2> cellPositions;
    };
} // namespace Game
