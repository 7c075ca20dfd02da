# The Wayland flows run under scripts/with-wayland, apart from the X11 desktop tests.
set_tests_properties(desktop_test_wayland_flows PROPERTIES LABELS wayland)
