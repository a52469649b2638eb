-- Central database of the console, SQL Server form (run with sqlcmd). Kept
-- in step with db/sqlite/central.sql and db/postgresql/central.sql.
--
-- Every table has the identity key RNo and the row stamps FileDate (set on
-- insert) and UpdDate (set on update).
--
-- Company and store names (CorpName, CustName, in every table that holds
-- them, and a special price's company and store in xxCODE's CodeType and
-- Remark) compare, group and sort without regard to letter case, whatever the
-- server's own collation: "beta" and "BETA" are one company.

-- CustData: the store register: one store of a customer company
CREATE TABLE CustData (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    ListNo int DEFAULT 0,
    CustNo nvarchar(20) DEFAULT '',
    IPAddr nvarchar(50) DEFAULT '',
    PWD nvarchar(50) DEFAULT '',
    VNCPWD nvarchar(50) DEFAULT '',
    TEL1 nvarchar(30) DEFAULT '',
    TEL2 nvarchar(30) DEFAULT '',
    Contact nvarchar(50) DEFAULT '',
    EMail nvarchar(100) DEFAULT '',
    ADSL nvarchar(255) DEFAULT '',
    HubLocation nvarchar(100) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    AP7CID nvarchar(50) DEFAULT '',
    warrantyrmk nvarchar(255) DEFAULT '',
    MCDateE datetime,
    MCAmt nvarchar(20) DEFAULT '',
    M01 nvarchar(20) DEFAULT '',
    M02 nvarchar(20) DEFAULT '',
    M03 nvarchar(20) DEFAULT '',
    M04 nvarchar(20) DEFAULT '',
    M05 nvarchar(20) DEFAULT '',
    M06 nvarchar(20) DEFAULT '',
    M07 nvarchar(20) DEFAULT '',
    M08 nvarchar(20) DEFAULT '',
    M09 nvarchar(20) DEFAULT '',
    M10 nvarchar(20) DEFAULT '',
    M11 nvarchar(20) DEFAULT '',
    M12 nvarchar(20) DEFAULT '',
    EIOpenDate datetime,
    EIBillDate datetime,
    EIEndDate datetime,
    EIPeriod int DEFAULT 0,
    EIFee int DEFAULT 0,
    EIFirstFee int DEFAULT 0,
    EIRemark nvarchar(255) DEFAULT '',
    MailReceiver nvarchar(50) DEFAULT '',
    ZIP nvarchar(10) DEFAULT '',
    BillAddr1 nvarchar(100) DEFAULT '',
    BillAddr2 nvarchar(100) DEFAULT '',
    CustTitle nvarchar(100) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE UNIQUE INDEX UQ_CustData_Name ON CustData (CorpName, CustName);
GO

-- xxCODETYPE: code types, the source of the code-type picker
CREATE TABLE xxCODETYPE (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CodeType nvarchar(30) DEFAULT '',
    CodeDscp nvarchar(100) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE UNIQUE INDEX UQ_xxCODETYPE ON xxCODETYPE (CodeType);
GO

-- xxCODE: codes by code type (system codes, staff, service types, catalogue, special prices)
CREATE TABLE xxCODE (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CodeType nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    Code nvarchar(30) DEFAULT '',
    Dscp nvarchar(100) DEFAULT '',
    ProgCode nvarchar(30) DEFAULT '',
    DscpE nvarchar(100) DEFAULT '',
    Remark nvarchar(255) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_xxCODE ON xxCODE (CodeType, Code);
GO

-- xxPARAM: named settings
CREATE TABLE xxPARAM (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ParamID nvarchar(30) DEFAULT '',
    ParamName nvarchar(100) DEFAULT '',
    ParamValue nvarchar(255) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_xxPARAM ON xxPARAM (ParamID);
GO

-- xxNO: number series: the next number of a series code and a period key
CREATE TABLE xxNO (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    NoCode nvarchar(20) NOT NULL DEFAULT '',
    NoBy nvarchar(20) NOT NULL DEFAULT '',
    NoNext int DEFAULT 0,
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE UNIQUE INDEX UQ_xxNO ON xxNO (NoCode, NoBy);
GO

-- xxAPLOG: application log of changes that must be traced
CREATE TABLE xxAPLOG (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserID nvarchar(50) DEFAULT '',
    LoginWS nvarchar(50) DEFAULT '',
    ProgID nvarchar(50) DEFAULT '',
    ActionID nvarchar(50) DEFAULT '',
    LogMsg nvarchar(max) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_xxAPLOG_Date ON xxAPLOG (FileDate);
GO

-- ServiceLog: customer-service logs
CREATE TABLE ServiceLog (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    ServNo nvarchar(20) DEFAULT '',
    RecDate datetime,
    RecTime nvarchar(10) DEFAULT '',
    CloseDate datetime,
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    APID nvarchar(10) DEFAULT '',
    ServType nvarchar(30) DEFAULT '',
    ProcessType nvarchar(30) DEFAULT '',
    ProcessRmk nvarchar(max) DEFAULT '',
    FollowRmk nvarchar(max) DEFAULT '',
    FollowFlag nvarchar(1) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    Contact nvarchar(50) DEFAULT '',
    UserID nvarchar(50) DEFAULT '',
    ServiceUser nvarchar(50) DEFAULT '',
    CaseFlag nvarchar(1) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_ServiceLog_Store ON ServiceLog (CorpName, CustName);
GO
CREATE INDEX IX_ServiceLog_No ON ServiceLog (ServNo);
GO

-- CustNote: short dated notes per store
CREATE TABLE CustNote (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    RecDate nvarchar(20) DEFAULT '',
    Note nvarchar(50) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    UserID nvarchar(50) DEFAULT '',
    NoteType nvarchar(10) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_CustNote_Store ON CustNote (CorpName, CustName);
GO

-- WSINFO: workstations of a store
CREATE TABLE WSINFO (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    ComputerName nvarchar(50) DEFAULT '',
    POSID nvarchar(20) DEFAULT '',
    WSIP nvarchar(50) DEFAULT '',
    VNCPort nvarchar(10) DEFAULT '',
    VNCPWD nvarchar(50) DEFAULT '',
    QJTCPSrv nvarchar(50) DEFAULT '',
    QMATCPSrv nvarchar(50) DEFAULT '',
    GAVOTCPSrv nvarchar(50) DEFAULT '',
    WNETCPSrv nvarchar(50) DEFAULT '',
    RJPTCPSrv nvarchar(50) DEFAULT '',
    FTPServer nvarchar(1) DEFAULT '',
    DBServer nvarchar(1) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO

-- PM_H: consumables order headers
CREATE TABLE PM_H (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo nvarchar(20) DEFAULT '',
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    RecDate datetime,
    RecTime nvarchar(10) DEFAULT '',
    OrderDate datetime,
    SendDate datetime,
    CloseFlag nvarchar(1) DEFAULT '',
    UserID nvarchar(50) DEFAULT '',
    UPDUserID nvarchar(50) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    TotalAmt int DEFAULT 0,
    GAVONo nvarchar(20) DEFAULT '',
    GAVOTerm nvarchar(20) DEFAULT '',
    GAVOMark nvarchar(50) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_PM_H_No ON PM_H (OrderNo);
GO

-- PM_I: consumables order lines
CREATE TABLE PM_I (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    OrderNo nvarchar(20) DEFAULT '',
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    SendDate datetime,
    ListNo int DEFAULT 0,
    STKNo nvarchar(30) DEFAULT '',
    STKName nvarchar(100) DEFAULT '',
    Qty int DEFAULT 0,
    OrderQty int DEFAULT 0,
    Price decimal(12,2) DEFAULT 0,
    Amt int DEFAULT 0,
    Remark nvarchar(255) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_PM_I_No ON PM_I (OrderNo);
GO
CREATE INDEX IX_PM_I_STKNo ON PM_I (STKNo);
GO

-- Bill: payment slips (bills)
CREATE TABLE Bill (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    BillNo nvarchar(20) DEFAULT '',
    CustNo nvarchar(20) DEFAULT '',
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    Contact nvarchar(50) DEFAULT '',
    Zip nvarchar(10) DEFAULT '',
    BillAddr1 nvarchar(100) DEFAULT '',
    BillAddr2 nvarchar(100) DEFAULT '',
    BillDate datetime,
    BillMonthB nvarchar(6) DEFAULT '',
    BillMonthE nvarchar(6) DEFAULT '',
    DueDate datetime,
    PayDate datetime,
    Detail1 nvarchar(100) DEFAULT '',
    Detail2 nvarchar(100) DEFAULT '',
    Detail3 nvarchar(100) DEFAULT '',
    Detail4 nvarchar(100) DEFAULT '',
    Detail5 nvarchar(100) DEFAULT '',
    custTitle nvarchar(100) DEFAULT '',
    BillType nvarchar(20) DEFAULT '',
    PayAmt int DEFAULT 0,
    BarCode1 nvarchar(30) DEFAULT '',
    BarCode2 nvarchar(30) DEFAULT '',
    BarCode3 nvarchar(30) DEFAULT '',
    DSchain nvarchar(50) DEFAULT '',
    DSstore nvarchar(50) DEFAULT '',
    DSdate datetime,
    BillFlag nvarchar(10) DEFAULT '',
    UserID nvarchar(50) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    WSID nvarchar(50) DEFAULT '',
    InvFlag nvarchar(10) DEFAULT '',
    InvNo nvarchar(20) DEFAULT '',
    InvDate datetime,
    SaleNo nvarchar(20) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
CREATE INDEX IX_Bill_No ON Bill (BillNo);
GO

-- Bulletin: the day's shared note (duty roster)
CREATE TABLE Bulletin (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DateB datetime,
    DateE datetime,
    BNote nvarchar(max) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO

-- MQUser: accounts of the web query site
CREATE TABLE MQUser (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserID nvarchar(50) DEFAULT '',
    LoginPWD nvarchar(50) DEFAULT '',
    Remark nvarchar(255) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO

-- MQRight: stores an account of the web query site may query
CREATE TABLE MQRight (
    RNo int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserID nvarchar(50) DEFAULT '',
    CorpName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    CustName nvarchar(50) COLLATE Chinese_Taiwan_Stroke_CI_AS DEFAULT '',
    Remark nvarchar(50) DEFAULT '',
    FileDate datetime,
    UpdDate datetime
);
GO
-- Number series: hands out the next number of a series code and a period
-- key, once each across all consoles. A new series starts at 1 (its row
-- keeps 2 as the next number). The number text is the period key followed by
-- "-" and three digits up to 999, then by the number itself (four digits and
-- more): 240101-001 .. 240101-999, 2401011000.
CREATE PROCEDURE getNoNext
    @pNoCode nvarchar(20),
    @pNoBy nvarchar(20),
    @pNoStr nvarchar(40) OUTPUT,
    @pNoNext int OUTPUT
AS
BEGIN
    SET NOCOUNT ON;
    SET @pNoCode = ISNULL(@pNoCode, '');
    SET @pNoBy = ISNULL(@pNoBy, '');
    BEGIN TRANSACTION;
    UPDATE xxNO WITH (UPDLOCK, HOLDLOCK)
       SET @pNoNext = NoNext, NoNext = NoNext + 1, UpdDate = getdate()
     WHERE NoCode = @pNoCode AND NoBy = @pNoBy;
    IF @@ROWCOUNT = 0
    BEGIN
        INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate)
        VALUES (@pNoCode, @pNoBy, 2, getdate(), getdate());
        SET @pNoNext = 1;
    END
    COMMIT TRANSACTION;
    SET @pNoStr = @pNoBy + CASE WHEN @pNoNext > 999 THEN CAST(@pNoNext AS nvarchar(12))
                                ELSE '-' + RIGHT('000' + CAST(@pNoNext AS nvarchar(3)), 3) END;
END
GO
-- A row that belongs to a store carries the store's company and store names,
-- so it is written only under the names of a store of CustData: a form that
-- read the names before another console renamed or deleted the store would
-- otherwise file the row under names no store has. The store's row is read
-- with HOLDLOCK, so a rename in progress is waited for and a rename that
-- comes after waits for the writer's transaction. A row with no store name
-- is the company's as a whole (an order of the company) and is written while
-- the company has a store; a row with no company name is no store's (a
-- service log taken without a store) and is not looked at. An update that
-- leaves the names as they are passes, so the rows of a store deleted
-- earlier stay editable. THROW in a trigger ends the batch and rolls the
-- writer's transaction back (a trigger runs with XACT_ABORT on). The
-- triggers write no row, so @@IDENTITY still reads the insert's own key. The
-- program knows the refusal by its text STORE_NOT_IN_CUSTDATA.
-- The rows of a store deleted earlier keep its names; when its company is
-- renamed (CustData first) they go along, keeping their store name, while
-- the company has a store.
-- Names are written without blanks at either end, as the console trims
-- them: this server compares a name without the spaces after it, the other
-- databases with them. A blank is every white-space character: tab to
-- carriage return (9 to 13), the space, U+0085, the no-break space, U+1680,
-- U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and the ideographic
-- space U+3000. The first and the last character are judged by their code
-- point, whatever the collation takes as equal; LEFT and RIGHT keep the
-- spaces that LEN leaves out (STORE_NAME_BLANKS).
-- A store of CustData has a company name and a store name: one under no
-- company name would be listed as a company of no name, one under no store
-- name would take its company's rows as a whole for its own
-- (STORE_NAME_EMPTY). A store written so earlier keeps its empty name until
-- it is given one. DATALENGTH counts what comparing leaves out.
CREATE TRIGGER TR_CustData_StoreNames ON CustData AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE DATALENGTH(ISNULL(i.CorpName, N'')) = 0 AND (d.RNo IS NULL OR DATALENGTH(ISNULL(d.CorpName, N'')) > 0)
                  OR DATALENGTH(ISNULL(i.CustName, N'')) = 0 AND (d.RNo IS NULL OR DATALENGTH(ISNULL(d.CustName, N'')) > 0))
        THROW 50013, N'STORE_NAME_EMPTY: a store of CustData has a company name and a store name', 1;
END
GO
CREATE TRIGGER TR_WSINFO_StoreNames ON WSINFO AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_PM_H_StoreNames ON PM_H AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_PM_I_StoreNames ON PM_I AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_ServiceLog_StoreNames ON ServiceLog AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_CustNote_StoreNames ON CustNote AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_Bill_StoreNames ON Bill AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
CREATE TRIGGER TR_MQRight_StoreNames ON MQRight AFTER INSERT, UPDATE AS
BEGIN
    SET NOCOUNT ON;
    IF NOT UPDATE(CorpName) AND NOT UPDATE(CustName)
        RETURN;
    IF EXISTS (SELECT 1 FROM inserted i
               CROSS APPLY (VALUES (LEFT(i.CorpName, 1)), (RIGHT(i.CorpName, 1)),
                                   (LEFT(i.CustName, 1)), (RIGHT(i.CustName, 1))) AS e (c)
               WHERE UNICODE(e.c) IN (9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197,
                                      8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))
        THROW 50012, N'STORE_NAME_BLANKS: company and store names are written without blanks at either end', 1;
    IF EXISTS (SELECT 1 FROM inserted i
               LEFT JOIN deleted d ON d.RNo = i.RNo
               WHERE (d.RNo IS NULL
                      OR ISNULL(i.CorpName, N'') <> ISNULL(d.CorpName, N'')
                      OR ISNULL(i.CustName, N'') <> ISNULL(d.CustName, N''))
                 AND ISNULL(i.CorpName, N'') <> N''
                 AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                 WHERE c.CorpName = i.CorpName AND c.CustName = i.CustName)
                 AND NOT (ISNULL(i.CustName, N'') = N''
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName))
                 AND NOT (ISNULL(d.CorpName, N'') <> N'' AND ISNULL(d.CustName, N'') <> N''
                          AND i.CustName = d.CustName
                          AND NOT EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK)
                                          WHERE c.CorpName = d.CorpName AND c.CustName = d.CustName)
                          AND EXISTS (SELECT 1 FROM CustData c WITH (HOLDLOCK) WHERE c.CorpName = i.CorpName)))
        THROW 50010, N'STORE_NOT_IN_CUSTDATA: no store of CustData has these company and store names', 1;
END
GO
