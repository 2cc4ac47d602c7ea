@echo off
rem Starts Korvanth with calm colours, for players who must avoid flashing
rem light: no part of the screen flashes more than three times a second.
start "" "%~dp0korvanth.exe" --calm
