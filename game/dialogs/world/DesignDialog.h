#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/math/Point3.h"
#include "game/dialogs/Dialog.h"

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class VoxelDesign;
    class VoxelDesignViewWidget;

    // The editor over a design the player is making: it shows the design along the current axis and
    // in a free view, moves it a cell at a time inside its cube, mirrors it and turns it a quarter
    // about the axis, grows or shrinks the cube (2 to 16 cells a side) and renames it, or, through
    // the actions, a second design linked with it. The design is changed in place; cancelling keeps
    // the changes made so far. A design of more than TriangleLimit triangles cannot be confirmed.
    // The completion hears true for OK, false for cancel, once.
    class DesignDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/DesignDialog";
        static constexpr int TriangleLimit = 300;
        static constexpr int MinResolution = 2;
        static constexpr int MaxResolution = 16;

        DesignDialog(std::shared_ptr<VoxelDesign> design, std::function<void(bool)> completion);
        DesignDialog(std::shared_ptr<VoxelDesign> design, std::shared_ptr<VoxelDesign> linkedDesign,
                     std::function<void(bool)> completion);

        const std::shared_ptr<VoxelDesign>& Design() const { return design; }
        const std::shared_ptr<VoxelDesign>& LinkedDesign() const { return linkedDesign; }
        // 0 (x), 1 (y) or 2 (z): the axis the views, mirror, turn and moves work along.
        int Axis() const { return axis; }
        int TriangleCount() const { return triangleCount; }
        bool WithinLimit() const { return triangleCount <= TriangleLimit; }

        // The move of shift button i (0..3) along the in-plane directions of the axis; none for any
        // other button or axis.
        static Engine::Point3 ShiftDirection(int button, int axis);
        bool CanShift(const Engine::Point3& offset) const;
        bool CanShrink() const;
        bool CanGrow() const;
        // The sum over the geometry's meshes of their whole triangles.
        static int CountTriangles(const VoxelDesign& design);

        LabelWidget& NameLabel() const { return *nameLabel; }
        LabelWidget& TrianglesLabel() const { return *trianglesLabel; }
        LabelWidget& ResolutionLabel() const { return *resolutionLabel; }
        VoxelDesignViewWidget& AxisView() const { return *axisView; }
        VoxelDesignViewWidget& FreeView() const { return *freeView; }
        ButtonWidget& AxisButton() const { return *axisButton; }
        ButtonWidget& ShiftButton(int i) const { return *shiftButtons[static_cast<std::size_t>(i)]; }
        ButtonWidget& MirrorButton() const { return *mirrorButton; }
        ButtonWidget& RotateButton() const { return *rotateButton; }
        ButtonWidget& GrowButton() const { return *growButton; }
        ButtonWidget& ShrinkButton() const { return *shrinkButton; }
        ButtonWidget& ActionsButton() const { return *actionsButton; }
        ButtonWidget& OkButton() const { return *okButton; }
        ButtonWidget& CancelButton() const { return *cancelButton; }

        void Update() override;
        // Hides the dialog (when shown) and reports the answer, once.
        void Answer(bool confirmed);

    private:
        void Shift(const Engine::Point3& offset);
        void Shrink();
        void Grow();
        void Rename(const std::shared_ptr<VoxelDesign>& target, const char* titleText, bool dismissFirst);
        void ShowActions();
        void Refresh();

        std::shared_ptr<VoxelDesign> design;
        std::shared_ptr<VoxelDesign> linkedDesign;
        std::function<void(bool)> completion;
        LabelWidget* nameLabel;
        LabelWidget* trianglesLabel;
        LabelWidget* resolutionLabel;
        VoxelDesignViewWidget* axisView;
        VoxelDesignViewWidget* freeView;
        ButtonWidget* axisButton;
        std::array<ButtonWidget*, 4> shiftButtons{};
        ButtonWidget* mirrorButton;
        ButtonWidget* rotateButton;
        ButtonWidget* growButton;
        ButtonWidget* shrinkButton;
        ButtonWidget* actionsButton;
        ButtonWidget* okButton;
        ButtonWidget* cancelButton;
        int axis = 1;
        int triangleCount = 0;
        bool answered = false;
    };
} // namespace Game
