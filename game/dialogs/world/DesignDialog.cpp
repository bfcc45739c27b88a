/*
 * Edits a voxel design in place: shifting, mirroring, rotating, resizing and renaming it. The axis
 * ties the controls together, as it selects the view, the directions of the four shift buttons and
 * the axis of mirroring and rotation. Update refreshes the widgets, applies the clicks to the
 * design and refreshes again, while the Can methods decide both which buttons are enabled and
 * whether a shift or resize goes ahead. The dialog ends through Answer, which reports true or
 * false once; false does not undo the edits made so far.
 */
#include "game/dialogs/world/DesignDialog.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Box.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/TextForms.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/VoxelDesign.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/ListSelectionDialog.h"
#include "game/dialogs/MessageDialog.h"
#include "game/shell/TextTable.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/views/VoxelDesignViewWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
    namespace
    {
        // The text with "{0}", "{1}" and so on replaced by the values.
        std::string Format(std::string text, const std::vector<std::string>& values)
        {
            // The values go in one after the other: "{0} of {1}" with 12 and 300 becomes first "12
            // of {1}", then "12 of 300".
            for (std::size_t i = 0; i < values.size(); ++i)
                Engine::TextForms::ReplaceAll(text, "{" + std::to_string(i) + "}", values[i]);
            return text;
        }

        // Expects a step along one axis, where the sum of the components is the step's sign: (0,
        // -1, 0) gives -Y.
        std::string DirectionText(const Engine::Point3& d)
        {
            const char* axisName = d.X != 0 ? "X" : d.Y != 0 ? "Y" : "Z";
            const int sign = d.X + d.Y + d.Z;
            return std::string(sign > 0 ? "+" : "-") + axisName;
        }

        // One rename or other step offered by the actions button.
        struct Action
        {
            std::string Text;
            std::function<void()> Run;
        };
    } // namespace

    DesignDialog::DesignDialog(std::shared_ptr<VoxelDesign> designToEdit, std::function<void(bool)> onDone)
        : DesignDialog(std::move(designToEdit), nullptr, std::move(onDone))
    {
    }

    DesignDialog::DesignDialog(std::shared_ptr<VoxelDesign> designToEdit, std::shared_ptr<VoxelDesign> linked,
                               std::function<void(bool)> onDone)
        : design(std::move(designToEdit)), linkedDesign(std::move(linked)), completion(std::move(onDone))
    {
        if (!design)
            throw Engine::ArgumentNullException("design");
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "NameLabel");
        trianglesLabel = FindChild<LabelWidget>(Children(), "TrianglesLabel");
        resolutionLabel = FindChild<LabelWidget>(Children(), "ResolutionLabel");
        axisView = FindChild<VoxelDesignViewWidget>(Children(), "AxisView");
        freeView = FindChild<VoxelDesignViewWidget>(Children(), "FreeView");
        axisButton = FindChild<ButtonWidget>(Children(), "AxisButton");
        // The number in the widget's name is the button index that ShiftDirection takes, so layout
        // and table must agree.
        for (int i = 0; i < 4; ++i)
            shiftButtons[static_cast<std::size_t>(i)] = FindChild<ButtonWidget>(Children(), "ShiftButton" + std::to_string(i));
        mirrorButton = FindChild<ButtonWidget>(Children(), "MirrorButton");
        rotateButton = FindChild<ButtonWidget>(Children(), "RotateButton");
        growButton = FindChild<ButtonWidget>(Children(), "GrowButton");
        shrinkButton = FindChild<ButtonWidget>(Children(), "ShrinkButton");
        actionsButton = FindChild<ButtonWidget>(Children(), "ActionsButton");
        okButton = FindChild<ButtonWidget>(Children(), "OkButton");
        cancelButton = FindChild<ButtonWidget>(Children(), "CancelButton");
        axisView->Design(design);
        freeView->Design(design);
        freeView->ViewMode(VoxelDesignViewWidget::FreeViewMode);
        triangleCount = CountTriangles(*design);
        Refresh();
    }

    // Sums the opaque and the cutout meshes, skipping null entries; three indices make a triangle,
    // so 36 indices count as 12.
    int DesignDialog::CountTriangles(const VoxelDesign& design)
    {
        const DesignGeometry& geometry = design.GetGeometry();
        int count = 0;
        for (const auto* meshes : {&geometry.OpaqueMeshes, &geometry.CutoutMeshes})
            for (const auto& mesh : *meshes)
                if (mesh)
                    count += mesh->Indices.Count() / 3;
        return count;
    }

    Engine::Point3 DesignDialog::ShiftDirection(int button, int axis)
    {
        // Indexed by button, then by axis. Buttons 0 and 1 are opposites, as are 2 and 3, and no
        // entry moves along the chosen axis itself: for axis 1 they give +X, -X, +Z and -Z.
        static constexpr int table[4][3][3] = {
            {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
            {{0, 0, -1}, {-1, 0, 0}, {-1, 0, 0}},
            {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, -1, 0}, {0, 0, -1}, {0, -1, 0}},
        };
        // An index out of range gives no movement instead of reading past the table.
        if (button < 0 || button > 3 || axis < 0 || axis > 2)
            return Engine::Point3(0, 0, 0);
        const int* d = table[button][axis];
        return Engine::Point3(d[0], d[1], d[2]);
    }

    bool DesignDialog::CanShift(const Engine::Point3& d) const
    {
        const Engine::Box b = design->GetBox();
        const int n = design->Resolution();
        const int x = b.X + d.X, y = b.Y + d.Y, z = b.Z + d.Z;
        // The moved box must stay inside the cube from 0 to n. With n = 16, X = 10 and width 6, a
        // step of +1 along X ends at 17 and is refused.
        return x >= 0 && y >= 0 && z >= 0 && x + b.Width <= n && y + b.Height <= n && z + b.Depth <= n;
    }

    bool DesignDialog::CanShrink() const
    {
        const Engine::Box b = design->GetBox();
        const int n = design->Resolution();
        // A layer can go only if the box is smaller than the cube on every axis: with n = 16, a
        // largest side of 15 passes and 16 does not.
        return n > MinResolution && std::max({b.Width, b.Height, b.Depth}) < n;
    }

    bool DesignDialog::CanGrow() const
    {
        return design->Resolution() < MaxResolution;
    }

    void DesignDialog::Shift(const Engine::Point3& d)
    {
        // Tested again here because the button states date from the last Refresh.
        if (CanShift(d))
            design->Shift(d);
    }

    void DesignDialog::Shrink()
    {
        if (!CanShrink())
            return;
        const Engine::Box b = design->GetBox();
        const int n = design->Resolution();
        // On an axis where the box touches the far face it moves back by one, for the smaller cube
        // ends one sooner. With n = 16, X = 4 and width 12 the box ends at 16; it moves to 3 and
        // ends at 15. CanShrink ensures that X is at least 1 in that case, and the shift comes
        // before the resize so that the box is clear of the dropped layer.
        Engine::Point3 d(b.X + b.Width >= n ? -1 : 0, b.Y + b.Height >= n ? -1 : 0, b.Z + b.Depth >= n ? -1 : 0);
        design->Shift(d);
        design->Resize(n - 1);
    }

    void DesignDialog::Grow()
    {
        if (CanGrow())
            design->Resize(design->Resolution() + 1);
    }

    void DesignDialog::Refresh()
    {
        nameLabel->Text(design->Name().empty() ? design->DefaultName() : design->Name());
        trianglesLabel->Text(Format(TextTable::Get("DesignDialog.Triangles"),
                                    {std::to_string(triangleCount), std::to_string(TriangleLimit),
                                     TextTable::Get(WithinLimit() ? "DesignDialog.WithinLimit"
                                                                  : "DesignDialog.OverLimit")}));
        axisView->ViewMode(axis);
        freeView->ViewMode(VoxelDesignViewWidget::FreeViewMode);
        axisButton->Text(TextTable::Get("DesignDialog.Axis" + std::to_string(axis)));
        // Labels and enabled states depend on both the axis and the design's place in its cube, so
        // they are worked out anew each time.
        for (int i = 0; i < 4; ++i)
        {
            const Engine::Point3 d = ShiftDirection(i, axis);
            ButtonWidget& button = *shiftButtons[static_cast<std::size_t>(i)];
            button.Text(DirectionText(d));
            button.IsEnabled(CanShift(d));
        }
        shrinkButton->IsEnabled(CanShrink());
        growButton->IsEnabled(CanGrow());
        const std::string n = std::to_string(design->Resolution());
        resolutionLabel->Text(Format(TextTable::Get("DesignDialog.Resolution"), {n}));
        okButton->IsEnabled(WithinLimit());
    }

    void DesignDialog::Update()
    {
        // Brings the buttons up to date before their clicks are read; the call at the end shows
        // what the clicks changed.
        Refresh();
        if (actionsButton->IsClicked())
            ShowActions();
        if (axisButton->IsClicked())
            axis = (axis + 1) % 3;
        for (int i = 0; i < 4; ++i)
            if (shiftButtons[static_cast<std::size_t>(i)]->IsClicked())
                Shift(ShiftDirection(i, axis));
        if (mirrorButton->IsClicked())
            design->Mirror(axis);
        if (rotateButton->IsClicked())
            design->Rotate(axis, 1);
        if (shrinkButton->IsClicked())
            Shrink();
        if (growButton->IsClicked())
            Grow();
        if (okButton->IsClicked() && WithinLimit())
            Answer(true);
        // If OK and cancel arrive together, OK stands, as Answer ignores a second call.
        if (Input().Back() || Input().Cancel() || cancelButton->IsClicked())
            Answer(false);
        if (!answered)
            Refresh();
    }

    void DesignDialog::ShowActions()
    {
        std::vector<Action> actions;
        if (linkedDesign)
            actions.push_back({TextTable::Get("DesignDialog.RenameLinked"),
                               [this] { Rename(linkedDesign, "DesignDialog.RenameLinkedTitle", true); }});
        actions.push_back({TextTable::Get("DesignDialog.Rename"),
                           [this] { Rename(design, "DesignDialog.RenameTitle", false); }});
        // Without a linked design there is a single action, which runs at once rather than from a
        // list of one.
        if (actions.size() == 1)
        {
            actions.front().Run();
            return;
        }
        std::vector<ListItem> items;
        for (std::size_t i = 0; i < actions.size(); ++i)
            items.emplace_back(static_cast<int>(i));
        // The list dialog uses the actions after this method has returned, so both callbacks share
        // ownership of them; each item carries just an index.
        auto shared = std::make_shared<std::vector<Action>>(std::move(actions));
        DialogManager::ShowDialog(ParentWidget(),
                                  ListSelectionDialog::WithText(
                                      TextTable::Get("DesignDialog.ActionsTitle"), items, 64.0f,
                                      [shared](const ListItem& item) { return (*shared)[static_cast<std::size_t>(*item.As<int>())].Text; },
                                      [shared](const ListItem& item)
                                      {
                                          if (const int* i = item.As<int>())
                                              (*shared)[static_cast<std::size_t>(*i)].Run();
                                      }));
    }

    void DesignDialog::Rename(const std::shared_ptr<VoxelDesign>& target, const char* titleText, bool dismissFirst)
    {
        // Read before Answer hides the dialog; the text callback uses this pointer and the target,
        // and nothing of the dialog itself.
        ContainerWidget* parent = ParentWidget();
        if (dismissFirst)
            Answer(false);
        WidgetInputState::EnterText(
            TextTable::Get(titleText), target->Name(), VoxelDesign::MaxNameLength,
            [target, parent](const std::optional<std::string>& text)
            {
                if (!text)
                    return;
                try
                {
                    target->Name(*text);
                }
                catch (const Engine::InvalidOperationException& e)
                {
                    // The name stays as it was, and the player learns why.
                    DialogManager::ShowDialog(parent, std::make_shared<MessageDialog>(
                                                          TextTable::Get("DesignDialog.BadNameTitle"), e.what(),
                                                          TextTable::Get("Common.Ok"), std::string(),
                                                          [](MessageDialogButton) {}));
                }
            });
    }

    void DesignDialog::Answer(bool answer)
    {
        if (answered)
            return;
        // Set first, so that a completion which leads back here finds the dialog answered and is
        // not called twice.
        answered = true;
        // A dialog answered before it was shown has nothing to hide.
        if (ParentWidget())
            DialogManager::HideDialog(this);
        if (completion)
            completion(answer);
    }
} // namespace Game
