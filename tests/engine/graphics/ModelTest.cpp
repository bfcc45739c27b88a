/*
 * Checks how a Model is built from imported data or by hand, and how its bones place its meshes.
 * Bones form one tree with a single root, each holding a transform relative to its parent, and the
 * absolute transforms combine these along the path to the root. Bounding boxes are then computed
 * from the absolute transforms, so those have to be copied out first.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/media/data/ModelData.h"

#include <gtest/gtest.h>

namespace ModelTests
{
    using namespace Engine;

    namespace
    {
        ModelData TwoBones()
        {
            ModelData data;
            // A parent index of -1 marks the root; the child refers to its parent by position in
            // this list.
            data.Bones.push_back(ModelBoneData{-1, "root", Matrix::CreateTranslation(0, 1, 0)});
            data.Bones.push_back(ModelBoneData{0, "child", Matrix::CreateTranslation(1, 0, 0)});
            ModelMeshData mesh;
            mesh.ParentBoneIndex = 1;
            mesh.Name = "body";
            mesh.BoundingBox = BoundingBox(0, 0, 0, 1, 1, 1);
            data.Meshes.push_back(mesh);
            return data;
        }
    } // namespace

    TEST(ModelTest, AbsoluteBoneTransformsApplyChildrenFirst)
    {
        auto model = Model::FromData(TwoBones(), false);
        ASSERT_EQ(model->Bones().Count(), 2);
        EXPECT_EQ(model->Root(), model->FindBone("root"));
        EXPECT_EQ(model->FindBone("child")->Parent, model->Root());
        EXPECT_EQ(model->Root()->Children().Count(), 1);

        std::vector<Matrix> absolute(2);
        model->CopyAbsoluteBoneTransformsTo(absolute);
        // The child's origin moves by (1, 0, 0) and then by its parent's (0, 1, 0), giving (1, 1,
        // 0).
        EXPECT_EQ(Vector3::Transform(Vector3(0, 0, 0), absolute[1]), Vector3(1, 1, 0));
        model->CopyAbsoluteBoneTransformsTo(absolute, Matrix::CreateTranslation(0, 0, 5));
        EXPECT_EQ(Vector3::Transform(Vector3(0, 0, 0), absolute[1]), Vector3(1, 1, 5));
        // The mesh hangs on bone 1, so its unit box moves by (1, 1, 5).
        EXPECT_EQ(model->CalculateAbsoluteBoundingBox(absolute), BoundingBox(1, 1, 5, 2, 2, 6));

        // Both calls need one matrix per bone, and the model has two.
        std::vector<Matrix> tooShort(1);
        EXPECT_THROW(model->CopyAbsoluteBoneTransformsTo(tooShort), ArgumentOutOfRangeException);
        EXPECT_THROW(model->CalculateAbsoluteBoundingBox(tooShort), ArgumentOutOfRangeException);
    }

    TEST(ModelTest, BonesAndMeshesFollowTheTreeRules)
    {
        Model model;
        ModelBone* root = model.NewBone("root", Matrix::Identity, nullptr);
        EXPECT_THROW(model.NewBone("second root", Matrix::Identity, nullptr), InvalidOperationException);
        Model other;
        ModelBone* stranger = other.NewBone("x", Matrix::Identity, nullptr);
        // A parent must belong to the same model, even when it is a valid bone elsewhere.
        EXPECT_THROW(model.NewBone("child", Matrix::Identity, stranger), InvalidOperationException);
        EXPECT_THROW(model.NewMesh("mesh", stranger, BoundingBox()), InvalidOperationException);
        EXPECT_THROW(model.NewMesh("mesh", nullptr, BoundingBox()), ArgumentNullException);
        auto mesh = model.NewMesh("mesh", root, BoundingBox());
        EXPECT_EQ(model.Meshes().Count(), 0) << "the caller adds new meshes";
        EXPECT_THROW(mesh->NewMeshPart(nullptr, nullptr, 0, 0, BoundingBox()), ArgumentNullException);

        EXPECT_EQ(model.FindBone("missing", false), nullptr);
        // The flag chooses between a null result and an exception for a missing name.
        EXPECT_THROW(model.FindMesh("missing", true), InvalidOperationException);
        // No mesh has been added, so the result is the default box.
        EXPECT_EQ(model.CalculateAbsoluteBoundingBox(std::vector<Matrix>(1)), BoundingBox());

        ModelData bad = TwoBones();
        bad.Bones[1].Name.reset();
        EXPECT_THROW(model.Initialize(bad, false), ArgumentNullException);
        model.Dispose();
        EXPECT_EQ(model.Root(), nullptr);
        EXPECT_EQ(model.Bones().Count(), 0);
    }
} // namespace ModelTests
