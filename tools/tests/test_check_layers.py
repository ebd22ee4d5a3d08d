"""Checks the layer check: which includes it names as going up, and its exit status."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "check_layers.py")


class CheckLayersTest(unittest.TestCase):
    def run_on(self, files):
        """Runs the check on a tree of {path: text}; gives (exit status, named lines)."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_includes_going_up_are_named_with_their_line(self):
        cases = [
            ({"engine/core/A.hpp": '#include "game/data/User.hpp"\n'}, "engine/core/A.hpp:1: engine/ includes game/"),
            ({"game/data/User.cpp": '#pragma once\n#include "game/online/X.hpp"\n'},
             "game/data/User.cpp:2: game/data/ includes game/online/, which lies above it"),
            ({"game/session/C.cpp": '  #  include "game/ui/GameScene.hpp"\n'},
             "game/session/C.cpp:1: game/session/ includes game/ui/, which lies above it"),
            ({"game/ui/D.hpp": '#include "game/attic/E.hpp"\n'}, "game/ui/D.hpp:1: game/attic/ has no place"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                status, lines = self.run_on(files)
                self.assertEqual(status, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(expected), lines[0])

    def test_includes_going_down_or_within_a_folder_pass(self):
        status, lines = self.run_on({
            "app/Main.cpp": '#include "game/ui/GameScene.hpp"\n#include "engine/core/Runtime.hpp"\n',
            "game/GameComponents.cpp": '#include "game/ui/HomeScene.hpp"\n',
            "game/ui/GameScene.cpp": '#include "game/ui/BaseScene.hpp"\n#include "game/session/CameraCollider.hpp"\n'
                                     '#include "game/data/GameManager.hpp"\n#include "game/framework/X.hpp"\n',
            "game/online/SCInitSession.cpp": '#include "game/services/AdsManager.hpp"\n',
            "game/data/README.txt": '#include "game/ui/NotCode.hpp"\n',
        })
        self.assertEqual((status, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
