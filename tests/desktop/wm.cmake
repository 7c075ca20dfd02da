# The tests of how Susso's windows behave beside others (who has the keyboard, what stays on
# top, which workspaces show them) run again under a real window manager: scripts/test runs
# the label wm inside `SUSSO_WM=openbox scripts/with-desktop`.
set_property(TEST
    desktop_test_panel_focus
    desktop_test_bot_window
    desktop_test_windows_desktop
    desktop_test_first_run_window
    desktop_test_app_shell
    desktop_test_hotkey_commands
    desktop_test_cursor_flows
  APPEND PROPERTY LABELS wm)
