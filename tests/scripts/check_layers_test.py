"""scripts/check-layers over small trees: which includes it lets through and which it names."""
import importlib.machinery
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers")
layers = importlib.machinery.SourceFileLoader("check_layers", SCRIPT).load_module()


def tree(files):
    """A temporary repository holding files: {path: [included names]}."""
    root = tempfile.TemporaryDirectory()
    for path, includes in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.writelines(f'#include "{name}"\n' for name in includes)
    return root


# Headers every case may include; the ADHelper and TwitterHelper lines keep UPWARD in use.
HEADERS = {
    "engine/base/Log.h": [],
    "engine/app/Director.h": [],
    "engine/scene/Node.h": [],
    "Classes/Bubble.h": [],
    "Classes/screens/OurADScene.h": [],
    "Classes/screens/NotificationShop.h": [],
    "Classes/screens/GameScene.h": [],
    "Classes/platform/ADHelper.cpp": ["screens/OurADScene.h"],
    "Classes/platform/TwitterHelper.cpp": ["screens/NotificationShop.h"],
}


class CheckLayersTest(unittest.TestCase):
    def found(self, files):
        with tree({**HEADERS, **files}) as root:
            return list(layers.violations(root))

    def test_includes_from_below_and_from_the_same_layer_pass(self):
        cases = {
            "engine/app/Director.cpp": ["engine/base/Log.h"],
            "engine/scene/Node.cpp": ["engine/app/Director.h"],
            "Classes/screens/GameScene.cpp": ["Bubble.h", "engine/scene/Node.h"],
            "Classes/Bubble.cpp": ["screens/GameScene.h"],
            "tests/field/AnyTest.cpp": ["Classes/screens/GameScene.h"],
            "engine/app/Made.cpp": ["GeneratedByTheBuild.h"],
        }
        for path, includes in cases.items():
            with self.subTest(path=path):
                self.assertEqual(self.found({path: includes}), [])

    def test_an_include_from_above_is_named(self):
        cases = [
            ("engine/base/Log.cpp", "engine/app/Director.h", "engine/app/Director.h"),
            ("engine/render/Image.cpp", "Classes/Bubble.h", "Classes/Bubble.h"),
            ("Classes/MyUtils/Common.cpp", "../screens/GameScene.h", "Classes/screens/GameScene.h"),
            ("Classes/platform/Helper.cpp", "Bubble.h", "Classes/Bubble.h"),
            ("Classes/screens/Panel.cpp", "host/desktop/DesktopHost.h", "host/desktop/DesktopHost.h"),
        ]
        for path, name, header in cases:
            with self.subTest(path=path):
                found = self.found({path: [name], "host/desktop/DesktopHost.h": []})
                self.assertEqual(len(found), 1)
                self.assertTrue(found[0].startswith(f"{path}: includes {header}"), found[0])

    def test_a_listed_upward_include_that_went_away_is_named(self):
        found = self.found({"Classes/platform/ADHelper.cpp": ["MyUtils/Settings.h"], "Classes/MyUtils/Settings.h": []})
        self.assertEqual(found, ["Classes/platform/ADHelper.cpp: no longer includes Classes/screens/OurADScene.h: "
                                 "take it out of UPWARD"])


if __name__ == "__main__":
    sys.exit(unittest.main())
