#pragma once
// The fixture of the headless image editor tests: the document on a 400 x 300 view around a
// fake window, opened standalone.

#include "imageeditor/ImageEditorDocument.h"
#include "imageeditor/support/FakeImageEditorHost.h"

#include <gtest/gtest.h>

class TDocumentTest : public ::testing::Test {
protected:
    TDocumentTest() : Doc(View, Host, Settings)
    {
        Host.Doc = &Doc;
        View.SetSize(400, 300);
        Doc.ExecuteFor(nullptr);
    }

    /** "New Empty Layer": the new layer, selected. */
    TExtBitmapLayer* AddLayer()
    {
        EXPECT_TRUE(Doc.Execute(TImgAction::NewEmptyLayer));
        return Doc.SelectedLayer();
    }

    TImgView32 View;
    TFakeImageEditorHost Host;
    TImgDataModule Settings;
    TImageEditorDocument Doc;
};
